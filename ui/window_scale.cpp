#include "ui/window_scale.h"

#include "settings/settings_store.h"
#include "ui/monitor_dpi.h"
#include "ui/shell_monitor.h"

const char windowScaleValue[] = "Window Scale";

namespace {

const int designDpi = 96;

/* Before the window exists the system's DPI is taken, without a second library to load; the
   window's own DPI follows once it exists. */
int monitorDpi(HWND window, int dpiOfSystem)
{
    int dpi = window != NULL ? dpiOfWindow(window) : 0;
    return dpi > 0 ? dpi : dpiOfSystem;
}

} // namespace

/* Every Windows answers this one. */
int systemDpi(void)
{
    HDC screen = GetDC(NULL);
    if (screen == NULL)
        return designDpi;
    int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(NULL, screen);
    return dpi > 0 ? dpi : designDpi;
}

int scaleForDpi(int dpi)
{
    int scale = (dpi + designDpi / 2) / designDpi;
    if (scale < 1)
        return 1;
    return scale > largestScale ? largestScale : scale;
}

int fixesScale(int playerScale)
{
    return playerScale >= 1 && playerScale <= largestScale;
}

int wantedScale(int playerScale, int dpi)
{
    if (fixesScale(playerScale))
        return playerScale;
    return scaleForDpi(dpi);
}

int readPlayerScale(void)
{
    return readSettingInt(NULL, windowScaleValue, 0);
}

void readMonitorArea(HMONITOR monitor, ScreenPlace *place)
{
    if (!monitorAreas(monitor, &place->monitor, &place->workArea)) {
        place->monitor = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        place->workArea = place->monitor;
    }
}

ScreenPlace screenPlaceOf(HWND window, int dpiOfSystem)
{
    ScreenPlace place;
    // No window yet: the monitor where it is to stand.
    HMONITOR monitor =
        window != NULL ? MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY) : shellMonitor();
    readMonitorArea(monitor, &place);
    place.dpi = monitorDpi(window, dpiOfSystem);
    return place;
}
