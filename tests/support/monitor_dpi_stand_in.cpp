#include "tests/support/monitor_dpi_stand_in.h"

#include "ui/monitor_dpi.h"

namespace {
int standInDpi = 0;
const int designDpi = 96;
}

void setStandInDpi(int dpi)
{
    standInDpi = dpi;
}

int dpiOfWindow(HWND)
{
    return standInDpi;
}

int dpiOfMonitor(HMONITOR)
{
    return standInDpi;
}

// Windows scales the frame metrics with the DPI asked for; Wine answers its 96-dpi ones.
int metricForDpi(int index, int dpi)
{
    if (standInDpi == 0 || dpi <= 0)
        return GetSystemMetrics(index);
    return GetSystemMetrics(index) * dpi / designDpi;
}
