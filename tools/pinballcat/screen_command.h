#ifndef PINBALLCAT_SCREEN_COMMAND_H
#define PINBALLCAT_SCREEN_COMMAND_H

/* `screen` lists the monitors and which one the shell appears on; `screen N` chooses the N-th
   (by its device name), `screen primary` goes back to the primary monitor. */
int screenCommand(int count, char **words);

#endif
