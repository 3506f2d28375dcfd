#ifndef PINBALL_KEPT_PICTURES_H
#define PINBALL_KEPT_PICTURES_H

#include "gfx/packed_dib.h"

/* Fitted PNG, JPEG and GIF pictures kept on disk, so that a picture is decoded once and not at
   every start: one file per picture name under the user's local application data, in a folder
   named after the settings key, holding the fitted square and what the picture file was when
   it was fitted. A kept square is used only while the picture is still that file, unchanged,
   and the square has the same side. */

/* What a picture's file is now: its volume, its index there, its size and its last write, with
   the side of the square and the version of the fitting. */
struct PictureFileState {
    char mark[8];
    DWORD volume;
    DWORD indexHigh;
    DWORD indexLow;
    DWORD sizeHigh;
    DWORD sizeLow;
    FILETIME written;
    LONG side;
};

/* Where one picture's square is kept, and the state of its file as it was when looked at. */
struct KeptPicture {
    char path[MAX_PATH];
    PictureFileState state;
    int usable;  // 0 when there is no folder to keep it in or the picture's file does not open
};

/* Looks at the picture's file before it is decoded, so that a change while it is decoded
   cannot be kept as the picture of the changed file. */
KeptPicture findKeptPicture(LPCSTR name, LONG side);

/* The kept square, a 24-bit DIB in a new movable block, or none when nothing valid is kept. */
PackedDib loadKeptPicture(const KeptPicture &kept);

/* Keeps `dib`, fitted from the picture that `kept` looked at; a failure only means it is
   decoded again next time. Nothing is kept of none. */
void keepFittedPicture(const KeptPicture &kept, const PackedDib &dib);

#endif
