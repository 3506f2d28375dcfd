/*
 * Tells a picture file's format from its first bytes. pictureFileFormat reads up to
 * pictureSignatureSize bytes, and pictureFormatOf matches them against the PNG, JPEG and GIF
 * signatures, falling back to a bitmap.
 */
#include "gfx/picture_format.h"

#include "common/src/open_file.h"

#include <string.h>

namespace {

bool startsWith(const BYTE *start, DWORD length, const char *signature, DWORD size)
{
    return length >= size && memcmp(start, signature, size) == 0;
}

} // namespace

PictureFormat pictureFormatOf(const BYTE *start, DWORD length)
{
    if (startsWith(start, length, "\x89PNG\r\n\x1a\n", 8))
        return picturePngFormat;
    if (startsWith(start, length, "\xff\xd8\xff", 3))
        return pictureJpegFormat;
    if (startsWith(start, length, "GIF87a", 6) || startsWith(start, length, "GIF89a", 6))
        return pictureGifFormat;
    return pictureBitmapFormat;
}

PictureFormat pictureFileFormat(LPCSTR name)
{
    if (name == NULL)
        return pictureBitmapFormat;
    HFILE file = openForReading(name);
    if (file == HFILE_ERROR)
        return pictureBitmapFormat;
    BYTE start[pictureSignatureSize];
    // A failed read counts as zero bytes; like a file shorter than every signature, it gives a
    // bitmap.
    UINT read = _lread(file, start, sizeof start);
    _lclose(file);
    return pictureFormatOf(start, read == (UINT)HFILE_ERROR ? 0 : read);
}
