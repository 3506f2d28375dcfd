#ifndef PINBALL_PICTURE_SIZE_H
#define PINBALL_PICTURE_SIZE_H

#include "gfx/picture_format.h"

/* What a PNG, JPEG or GIF says about its size, read from its own headers before anything is
   decoded: the imaging component may decode a whole picture as soon as it opens it. */
struct StatedSize {
    UINT longestSide;
    unsigned long long pixels;  // of every frame of a GIF, which is read whole
};

/* 0 when the headers that state the size cannot be found within the data. */
int statedPictureSize(const BYTE *data, DWORD size, PictureFormat format, StatedSize *stated);

#endif
