#ifndef PINBALL_MONITOR_DPI_H
#define PINBALL_MONITOR_DPI_H

#include <windows.h>

/* The per-monitor DPI functions of newer Windows, looked up at run time so that the shell still
   starts where they are missing. Tests link a version of their own that answers as Windows does
   with monitors of different DPIs, which Wine does not show. */

/* The DPI of `window` (Windows 10 1607 on); 0 where the system cannot tell. */
int dpiOfWindow(HWND window);
/* The DPI of `monitor` as it scales what a program draws there (Windows 8.1 on); 0 where the
   system cannot tell. */
int dpiOfMonitor(HMONITOR monitor);
/* System metric `index` (a frame's size, say) at `dpi` (Windows 10 1607 on); where the system
   cannot tell, its metric at its own DPI. */
int metricForDpi(int index, int dpi);

#endif
