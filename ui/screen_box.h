#ifndef PINBALL_SCREEN_BOX_H
#define PINBALL_SCREEN_BOX_H

#include <windows.h>

/* MessageBoxA with no owner, as every box of the shell is, centred on the monitor the player
   chose; without a choice Windows places it, as it always did. */
int showScreenBox(const char *text, const char *caption, UINT flags);

#endif
