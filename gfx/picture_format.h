#ifndef PINBALL_PICTURE_FORMAT_H
#define PINBALL_PICTURE_FORMAT_H

#include <windows.h>

/* The kind of a picture file, told by its first bytes whatever its name says. Anything that is
   not a PNG, a JPEG or a GIF is taken as a bitmap file, whose own loader judges it. */
enum PictureFormat { pictureBitmapFormat, picturePngFormat, pictureJpegFormat, pictureGifFormat };

/* Bytes that tell the formats apart. */
const DWORD pictureSignatureSize = 8;

PictureFormat pictureFormatOf(const BYTE *start, DWORD length);
/* The format of the file that `name` opens by openForReading's rules; a bitmap file when none
   opens (a bitmap resource may answer to the name). */
PictureFormat pictureFileFormat(LPCSTR name);

#endif
