#ifndef PINBALL_PICTURE_FIT_H
#define PINBALL_PICTURE_FIT_H

#include <windows.h>

/* A picture of any size fitted into a square: scaled keeping its proportions, centred, black
   around it. Shrinking averages the area that each square pixel covers, so that nothing turns
   blocky; enlarging blends the two nearest picture pixels on each axis. */

/* Where the fitted picture stands in a square of `side` pixels. */
struct FittedPlace {
    LONG left, top, width, height;
};
FittedPlace fittedPlace(LONG width, LONG height, LONG side);

/* How one axis of `size` square pixels is made from `sourceSize` picture pixels: square pixel
   i is the weighted sum of the picture's pixels first[i] to first[i] + count[i] - 1, with
   count[i] weights from weight[offset[i]] on, which add up to fitWeightOne. */
struct FitAxis {
    LONG size;
    LONG *first;
    LONG *count;
    LONG *offset;
    LONG *weight;
};

const LONG fitWeightOne = 1 << 14;

/* The resampling of one picture into one square, fed with the picture's rows from top to
   bottom, each pixel blue, green and red, in 3 bytes or in 4 with alpha after them and the
   colours already multiplied by alpha, which is the picture laid over black. */
struct PictureFit {
    LONG sourceWidth, sourceHeight, side;
    LONG pixelBytes;
    FittedPlace place;
    FitAxis across, down;
    LONG *rowSums;   // one picture row, resampled across: 3 values per square column
    DWORD *sums;     // every fitted row: 3 sums per column
    LONG nextDownRow;
};

/* 0 when memory cannot be had or a size is not positive; endPictureFit is due either way. */
int beginPictureFit(PictureFit &fit, LONG sourceWidth, LONG sourceHeight, LONG side, LONG pixelBytes);
void fitSourceRow(PictureFit &fit, LONG y, const BYTE *pixels);
/* Writes the square as 24-bit rows, bottom-up, each padded to 32 bits, as a DIB holds them. */
void writeFittedSquare(const PictureFit &fit, BYTE *bits);
void endPictureFit(PictureFit &fit);

/* Bytes of a 24-bit DIB row of `width` pixels. */
DWORD dibRowBytes(LONG width);

#endif
