#ifndef PINBALL_IMAGING_COMPONENT_H
#define PINBALL_IMAGING_COMPONENT_H

#include <windows.h>
#include <wincodec.h>

/* The system's imaging component, which decodes PNG, JPEG and GIF. Neither it nor COM is
   imported: both are loaded the first time a picture needs them, so that a catalogue of
   bitmaps starts as it always has, and the shell runs on a system without them. */

/* The imaging factory, started on first use; NULL when the system has none, which is
   remembered for the rest of the run. */
IWICImagingFactory *imagingFactory(void);

/* Releases the factory and ends COM on this thread when this module began it. */
void releaseImagingComponent(void);

#endif
