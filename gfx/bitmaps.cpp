/*
 * Turns packed DIBs into device bitmaps for three sources: bitmap resources, bitmap files cut to
 * their shown 120 by 120 corner, and other picture files fitted to a square, taken from a kept
 * square when one is found. Every path ends in dibToBitmap, which converts in the window's DC,
 * optionally under ShellPalette, and hands the work to convertDib, which checks that the header,
 * colours and bits lie inside the block before CreateDIBitmap reads them. A DIB read from a file
 * is released by convertPicture after conversion; a resource DIB is given back with FreeResource.
 */
#include "gfx/bitmaps.h"

#include "gfx/dib_file.h"
#include "gfx/fitted_picture.h"
#include "gfx/kept_pictures.h"
#include "gfx/picture_format.h"
#include "gfx/shell_palette.h"
#include "shell/globals.h"

namespace {

/* A picture window blits only this top-left corner of its picture. */
const LONG shownPictureSide = 120;

/* CreateDIBitmap reads the header, colourAreaSize bytes of colours and pixelAreaSize bytes
   of bits; all of them must lie inside the DIB's memory. */
HBITMAP convertDib(HDC dc, const PackedDib &dib, UINT usage)
{
    const BITMAPINFOHEADER &header = *dib.header;
    // Summed in 64 bits so that a huge biSize or colour area cannot wrap around and pass the
    // bounds test; if colourAreaSize gave 1024, the bits would begin at byte 1064 after a 40-byte
    // header.
    unsigned long long bitsOffset = (unsigned long long)header.biSize + colourAreaSize(header);
    DWORD pixelBytes = pixelAreaSize(header);
    // A header shorter than BITMAPINFOHEADER is refused because CreateDIBitmap reads a whole one
    // from it.
    if (header.biSize < sizeof(BITMAPINFOHEADER) || pixelBytes == 0 ||
        bitsOffset + pixelBytes > dib.size)
        return NULL;
    const BYTE *bits = (const BYTE *)dib.header + bitsOffset;
    return CreateDIBitmap(dc, &header, CBM_INIT, bits, (const BITMAPINFO *)&header, usage);
}

/* A picture read from a file, made a device bitmap and released. */
HBITMAP convertPicture(HWND window, PackedDib &dib, int realise)
{
    if (dib.header == NULL)
        return NULL;
    HBITMAP bitmap = dibToBitmap(dib, realise ? ShellPalette : NULL, DIB_RGB_COLORS, window);
    // The DIB is released whether or not conversion worked, so the caller's dib must not be used
    // afterwards.
    releasePackedDib(dib);
    // Only a failed conversion changes lastPictureRefusal; on success it keeps what the loader
    // set.
    if (bitmap == NULL)
        lastPictureRefusal = pictureNotConverted;
    return bitmap;
}

} // namespace

HBITMAP loadResourceBitmap(HWND window, LPCSTR name, int realise)
{
    PackedDib dib = findBitmapResource(appInstance, name);
    if (dib.header == NULL)
        return NULL;
    HBITMAP bitmap = dibToBitmap(dib, realise ? ShellPalette : NULL, DIB_RGB_COLORS, window);
    FreeResource(dib.memory);
    return bitmap;
}

HBITMAP loadPictureBitmap(HWND window, LPCSTR fileName, int realise)
{
    PackedDib dib = loadDibFile(fileName, shownPictureSide, shownPictureSide);
    return convertPicture(window, dib, realise);
}

HBITMAP loadShownPicture(HWND window, LPCSTR fileName, int scale, int keep, int *fitted)
{
    *fitted = pictureFileFormat(fileName) != pictureBitmapFormat;
    // Anything that is not a bitmap file goes on to be fitted; a bitmap file keeps only its
    // corner, for the caller to enlarge.
    if (!*fitted)
        return loadPictureBitmap(window, fileName, 1);
    // For example, scale 2 asks for a square of 240 pixels.
    const LONG side = shownPictureSide * scale;
    KeptPicture kept = {};
    if (keep)
        kept = findKeptPicture(fileName, side);
    PackedDib dib = loadKeptPicture(kept);
    // When no kept square loaded, the file is decoded and fitted, and the result is passed to
    // keepFittedPicture before conversion releases it.
    if (dib.header == NULL) {
        dib = loadFittedPicture(fileName, side);
        keepFittedPicture(kept, dib);
    }
    return convertPicture(window, dib, 1);
}

HBITMAP dibToBitmap(const PackedDib &dib, HPALETTE palette, UINT usage, HWND window)
{
    if (dib.header == NULL)
        return NULL;
    HDC dc = GetDC(window);
    if (dc == NULL)
        return NULL;
    HPALETTE replaced = NULL;
    if (palette != NULL) {
        // The palette is selected as a background palette and realised so that CreateDIBitmap
        // matches colours against it.
        replaced = SelectPalette(dc, palette, FALSE);
        RealizePalette(dc);
    }
    HBITMAP bitmap = convertDib(dc, dib, usage);
    // The DC's earlier palette is put back only when selecting returned one.
    if (palette != NULL && replaced != NULL)
        SelectPalette(dc, replaced, FALSE);
    ReleaseDC(window, dc);
    return bitmap;
}
