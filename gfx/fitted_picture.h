#ifndef PINBALL_FITTED_PICTURE_H
#define PINBALL_FITTED_PICTURE_H

#include "gfx/packed_dib.h"

/* PNG, JPEG and GIF pictures (a GIF's first frame), decoded by the system's imaging component
   and fitted to a square (see picture_fit.h), transparency laid over black. */

/* The most pixels decoded, and the longest side; a larger picture is refused unread. */
const unsigned long long largestDecodedPixels = 64000000;
const UINT longestDecodedSide = 32768;
/* The largest file read: what the largest picture's pixels take at 4 bytes each. */
const DWORD largestPictureFile = 256u << 20;

/* The picture held in `data` as a 24-bit DIB of side by side pixels in a new movable block, or
   none with lastPictureRefusal saying why. The decoded pixels are read in bands and freed
   before this returns. */
PackedDib fitPictureData(const BYTE *data, DWORD size, LONG side);

/* A 24-bit DIB of side by side pixels, its header written and its bits not, in a new movable
   block; none when there is no memory for it. */
PackedDib newFittedSquare(LONG side);

/* The same as fitPictureData for the file that `name` opens by openForReading's rules. */
PackedDib loadFittedPicture(LPCSTR name, LONG side);

#endif
