#include "gfx/picture_size.h"

namespace {

UINT bigEndian16(const BYTE *at)
{
    return (UINT)at[0] << 8 | at[1];
}

UINT littleEndian16(const BYTE *at)
{
    return (UINT)at[1] << 8 | at[0];
}

UINT bigEndian32(const BYTE *at)
{
    return (UINT)at[0] << 24 | (UINT)at[1] << 16 | (UINT)at[2] << 8 | at[3];
}

void addFrame(StatedSize *stated, UINT width, UINT height)
{
    if (width > stated->longestSide)
        stated->longestSide = width;
    if (height > stated->longestSide)
        stated->longestSide = height;
    stated->pixels += (unsigned long long)width * height;
}

/* The header chunk comes first, right after the signature. */
int pngSize(const BYTE *data, DWORD size, StatedSize *stated)
{
    if (size < 24 || bigEndian32(data + 8) != 13 || data[12] != 'I' || data[13] != 'H' || data[14] != 'D' ||
        data[15] != 'R')
        return 0;
    addFrame(stated, bigEndian32(data + 16), bigEndian32(data + 20));
    return 1;
}

bool isFrameMarker(BYTE marker)
{
    // Start-of-frame markers, less the huffman table, JPEG extension and arithmetic table ones.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

/* Segments from the start marker on, up to the first frame header. Bytes between segments are
   passed over to the next marker, as decoders do. */
int jpegSize(const BYTE *data, DWORD size, StatedSize *stated)
{
    DWORD at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF || data[at + 1] == 0xFF || data[at + 1] == 0x00) {
            ++at;
            continue;
        }
        BYTE marker = data[at + 1];
        if (marker == 0xD9 || marker == 0xDA)
            return 0;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        UINT length = bigEndian16(data + at + 2);
        if (isFrameMarker(marker)) {
            if (length < 7 || at + 9 > size)
                return 0;
            addFrame(stated, bigEndian16(data + at + 7), bigEndian16(data + at + 5));
            return 1;
        }
        at += 2 + length;
    }
    return 0;
}

/* Skips a chain of sub-blocks, each led by its length, to after the empty one that ends it. */
bool skipSubBlocks(const BYTE *data, DWORD size, DWORD *at)
{
    while (*at < size) {
        BYTE length = data[*at];
        *at += 1 + length;
        if (length == 0)
            return *at <= size;
    }
    return false;
}

/* The logical screen and every image in the file. */
int gifSize(const BYTE *data, DWORD size, StatedSize *stated)
{
    if (size < 13)
        return 0;
    addFrame(stated, littleEndian16(data + 6), littleEndian16(data + 8));
    stated->pixels = 0;
    DWORD at = 13;
    if (data[10] & 0x80)
        at += 3u << ((data[10] & 7) + 1);
    int images = 0;
    while (at < size && data[at] != 0x3B) {
        if (data[at] == 0x21) {
            at += 2;
        } else if (data[at] == 0x2C && at + 10 <= size) {
            addFrame(stated, littleEndian16(data + at + 5), littleEndian16(data + at + 7));
            ++images;
            BYTE flags = data[at + 9];
            at += 10;
            if (flags & 0x80)
                at += 3u << ((flags & 7) + 1);
            ++at;  // the LZW code size
        } else {
            break;
        }
        if (!skipSubBlocks(data, size, &at))
            break;
    }
    return images > 0;
}

} // namespace

int statedPictureSize(const BYTE *data, DWORD size, PictureFormat format, StatedSize *stated)
{
    stated->longestSide = 0;
    stated->pixels = 0;
    switch (format) {
    case picturePngFormat: return pngSize(data, size, stated);
    case pictureJpegFormat: return jpegSize(data, size, stated);
    case pictureGifFormat: return gifSize(data, size, stated);
    case pictureBitmapFormat: break;
    }
    return 0;
}
