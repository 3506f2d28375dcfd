/*
 * Resolves the monitor the shell uses from a device name stored in the settings: listMonitors
 * fills a caller's array through EnumDisplayMonitors, chosenMonitor matches the stored name
 * case-insensitively against that list, and shellMonitor and fullScreenArea fall back to the
 * primary monitor or the desktop window when no connected monitor matches.
 */
#include "ui/shell_monitor.h"

#include "settings/settings_store.h"

const char chosenScreenValue[] = "Screen";

namespace {

struct MonitorList {
    MonitorEntry *entries;
    int most;
    int count;
};

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data)
{
    MonitorList &list = *reinterpret_cast<MonitorList *>(data);
    MONITORINFOEXA info;
    info.cbSize = sizeof info;
    // A monitor whose info cannot be read takes no slot in the list.
    if (!GetMonitorInfoA(monitor, &info))
        return TRUE;
    MonitorEntry &entry = list.entries[list.count++];
    entry.handle = monitor;
    lstrcpynA(entry.device, info.szDevice, sizeof entry.device);
    entry.area = info.rcMonitor;
    entry.workArea = info.rcWork;
    entry.primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
    // FALSE stops enumeration once the array is full; the entry is written before this test, which
    // is why listMonitors never enumerates for a most of 0.
    return list.count < list.most;
}

} // namespace

int listMonitors(MonitorEntry *entries, int most)
{
    MonitorList list = {entries, most, 0};
    if (most > 0)
        EnumDisplayMonitors(NULL, NULL, addMonitor, reinterpret_cast<LPARAM>(&list));
    return list.count;
}

int readChosenScreen(char *device)
{
    readSettingString(NULL, chosenScreenValue, device, "", CCHDEVICENAME);
    return device[0] != '\0';
}

HMONITOR chosenMonitor(void)
{
    char device[CCHDEVICENAME];
    if (!readChosenScreen(device))
        return NULL;
    MonitorEntry monitors[mostMonitors];
    int count = listMonitors(monitors, mostMonitors);
    for (int i = 0; i < count; ++i)
        if (lstrcmpiA(monitors[i].device, device) == 0)
            return monitors[i].handle;
    return NULL;
}

HMONITOR shellMonitor(void)
{
    HMONITOR chosen = chosenMonitor();
    if (chosen != NULL)
        return chosen;
    // A NULL window with MONITOR_DEFAULTTOPRIMARY yields the primary monitor.
    return MonitorFromWindow(NULL, MONITOR_DEFAULTTOPRIMARY);
}

int monitorAreas(HMONITOR monitor, RECT *area, RECT *workArea)
{
    MONITORINFO info;
    info.cbSize = sizeof info;
    if (monitor == NULL || !GetMonitorInfoA(monitor, &info))
        return 0;
    if (area != NULL)
        *area = info.rcMonitor;
    if (workArea != NULL)
        *workArea = info.rcWork;
    return 1;
}

void fullScreenArea(RECT *area)
{
    if (!monitorAreas(chosenMonitor(), area, NULL))
        GetWindowRect(GetDesktopWindow(), area);
}
