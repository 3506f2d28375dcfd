#ifndef PINBALL_SHELL_MONITOR_H
#define PINBALL_SHELL_MONITOR_H

#include <windows.h>

/* The screen the shell appears on: the monitor the player chose, or the primary one. */

/* REG_SZ in the shell's settings key: the device name of the chosen monitor ("\\.\DISPLAY2"),
   which stays its name when monitors are added or numbered anew; absent for the primary. */
extern const char chosenScreenValue[];

struct MonitorEntry {
    HMONITOR handle;
    char device[CCHDEVICENAME];
    RECT area;
    RECT workArea;
    int primary;
};
const int mostMonitors = 16;

/* The monitors in the order Windows enumerates them, at most `most`; how many were listed. */
int listMonitors(MonitorEntry *entries, int most);
/* The device name stored as the player's choice into `device` (CCHDEVICENAME); 0 when none. */
int readChosenScreen(char *device);
/* The chosen monitor while it is connected; NULL without a choice or when it is gone. */
HMONITOR chosenMonitor(void);
/* The whole area and the work area of `monitor`, each when asked for; 0 for NULL or a monitor
   that is gone, the areas then untouched. */
int monitorAreas(HMONITOR monitor, RECT *area, RECT *workArea);
/* The chosen monitor, else the primary one. */
HMONITOR shellMonitor(void);
/* What a full-screen window covers: the chosen monitor, else the desktop window (the primary
   screen), as it always did. */
void fullScreenArea(RECT *area);

#endif
