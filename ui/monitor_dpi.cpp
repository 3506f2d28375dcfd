#include "ui/monitor_dpi.h"

#include "common/src/library_function.h"

namespace {

typedef UINT(WINAPI *DpiForWindowFunction)(HWND);
typedef HRESULT(WINAPI *DpiForMonitorFunction)(HMONITOR, int, UINT *, UINT *);
typedef int(WINAPI *MetricForDpiFunction)(int, UINT);

/* MDT_EFFECTIVE_DPI: the DPI the system scales a program's drawing by. */
const int effectiveDpi = 0;

HMODULE user32()
{
    return GetModuleHandleA("user32.dll");
}

} // namespace

int dpiOfWindow(HWND window)
{
    DpiForWindowFunction forWindow = libraryFunction<DpiForWindowFunction>(user32(), "GetDpiForWindow");
    return forWindow != NULL ? (int)forWindow(window) : 0;
}

/* Only pinballcat asks, once: the shell itself takes its window's DPI, without a second library
   to load as it starts. */
int dpiOfMonitor(HMONITOR monitor)
{
    HMODULE shcore = LoadLibraryA("shcore.dll");
    DpiForMonitorFunction forMonitor =
        shcore != NULL ? libraryFunction<DpiForMonitorFunction>(shcore, "GetDpiForMonitor") : NULL;
    UINT x = 0, y = 0;
    bool known = forMonitor != NULL && forMonitor(monitor, effectiveDpi, &x, &y) == S_OK;
    if (shcore != NULL)
        FreeLibrary(shcore);
    return known ? (int)x : 0;
}

int metricForDpi(int index, int dpi)
{
    MetricForDpiFunction forDpi = libraryFunction<MetricForDpiFunction>(user32(), "GetSystemMetricsForDpi");
    if (forDpi == NULL || dpi <= 0)
        return GetSystemMetrics(index);
    return forDpi(index, (UINT)dpi);
}
