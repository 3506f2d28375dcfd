#ifndef PINBALL_TEST_MONITOR_DPI_STAND_IN_H
#define PINBALL_TEST_MONITOR_DPI_STAND_IN_H

// In place of the shell's run-time DPI functions: Windows' answers for a window on a monitor
// of `dpi` while the system's own DPI (Wine's LogPixels) is another, with the frames drawn at
// that DPI. 0 answers as a Windows without the per-monitor functions.
void setStandInDpi(int dpi);

#endif
