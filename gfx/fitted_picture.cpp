/*
 * Fits PNG, JPEG and GIF files to a square: the whole file is read into memory, its stated size is
 * judged from its own bytes before the imaging component is started, then a stream, decoder and
 * first frame are opened over that memory. Rows are taken either as the frame gives them (3 bytes
 * a pixel) or through a converter (4 bytes), copied in bands of about 1 MiB and fed row by row
 * into a PictureFit, which writes the finished square into a new 24-bit DIB. Everything one
 * decoding holds lives in a Decoding that starts zeroed and is released by endDecoding at
 * whichever stage stopped. Every refusal sets lastPictureRefusal; a DIB returned resets it to
 * pictureLoaded.
 */
#include "gfx/fitted_picture.h"

#include "common/src/memory.h"
#include "common/src/open_file.h"
#include "gfx/dib_file.h"
#include "gfx/imaging_component.h"
#include "gfx/picture_fit.h"
#include "gfx/picture_size.h"

namespace {

const GUID premultipliedBgra = {0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x10}};
const GUID plainBgr = {0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x0c}};

/* Rows are read from the decoder in bands of about this many bytes. */
const DWORD bandBytes = 1 << 20;

/* What one decoding holds, released together whatever happened. */
struct Decoding {
    IWICStream *stream;
    IWICBitmapDecoder *decoder;
    IWICBitmapFrameDecode *frame;
    IWICFormatConverter *converter;
    IWICBitmapSource *rows;  // the frame itself or the converter, not held on its own
    // 3 when the frame's rows are read directly, 4 through the converter; the same count goes to
    // beginPictureFit and the stride.
    LONG pixelBytes;
    BYTE *band;
    PictureFit fit;
};

// Nulls the pointer after releasing, so a member never set or already released is passed over.
template <typename Interface> void release(Interface *&object)
{
    if (object != NULL)
        object->Release();
    object = NULL;
}

// Released in the reverse of the order of creation: the converter was built on the frame, the
// frame on the decoder, the decoder on the stream.
void endDecoding(Decoding &d)
{
    endPictureFit(d.fit);
    if (d.band != NULL)
        memoryfree(d.band);
    release(d.converter);
    release(d.frame);
    release(d.decoder);
    release(d.stream);
}

// Either limit refuses: 40000 by 100 is only four million pixels but its longest side is over
// 32768; 8000 by 8000 is exactly 64000000 pixels and passes, 8001 by 8000 does not.
bool tooLarge(UINT longestSide, unsigned long long pixels)
{
    return longestSide > longestDecodedSide || pixels > largestDecodedPixels;
}

PackedDib refuse(PictureRefusal why)
{
    lastPictureRefusal = why;
    PackedDib none = {};
    return none;
}

/* The frame's rows as blue, green and red: read as they are when the decoder gives them so (a
   JPEG, a PNG without alpha), which spares a copy of every pixel; otherwise through a converter
   to premultiplied blue, green, red and alpha, which lays the colours over black. */
PictureRefusal chooseRows(IWICImagingFactory *factory, Decoding &d)
{
    WICPixelFormatGUID format;
    // A failed GetPixelFormat goes the converter's way rather than refusing.
    if (SUCCEEDED(d.frame->GetPixelFormat(&format)) && IsEqualGUID(format, plainBgr)) {
        d.rows = d.frame;
        d.pixelBytes = 3;
        return pictureLoaded;
    }
    if (FAILED(factory->CreateFormatConverter(&d.converter)) ||
        FAILED(d.converter->Initialize(d.frame, premultipliedBgra, WICBitmapDitherTypeNone, NULL, 0.0,
                                       WICBitmapPaletteTypeCustom)))
        return pictureNotDecoded;
    d.rows = d.converter;
    d.pixelBytes = 4;
    return pictureLoaded;
}

/* The first frame, its size judged again now that the decoder has read it. */
PictureRefusal openFrame(IWICImagingFactory *factory, const BYTE *data, DWORD size, Decoding &d, UINT *width,
                         UINT *height)
{
    if (FAILED(factory->CreateStream(&d.stream)) || FAILED(d.stream->InitializeFromMemory((BYTE *)data, size)) ||
        FAILED(factory->CreateDecoderFromStream(d.stream, NULL, WICDecodeMetadataCacheOnDemand, &d.decoder)) ||
        FAILED(d.decoder->GetFrame(0, &d.frame)) || FAILED(d.frame->GetSize(width, height)))
        return pictureNotDecoded;
    // Zero sides are refused here, before they reach the stride and band arithmetic.
    if (*width == 0 || *height == 0)
        return pictureNotDecoded;
    // The product is taken in 64 bits so that two large sides cannot wrap before they are
    // compared.
    if (tooLarge(*width > *height ? *width : *height, (unsigned long long)*width * *height))
        return pictureTooLarge;
    return chooseRows(factory, d);
}

/* Every row of the frame, band by band, into the fitting. */
PictureRefusal fitRows(Decoding &d, UINT width, UINT height, LONG side)
{
    if (!beginPictureFit(d.fit, (LONG)width, (LONG)height, side, d.pixelBytes))
        return pictureNoMemory;
    // Rows are rounded up to four bytes: 101 pixels of 3 bytes give 303, so a stride of 304, and
    // 1048576 / 304 gives bands of 3449 rows.
    const UINT stride = ((UINT)d.pixelBytes * width + 3) & ~3u;
    UINT bandRows = bandBytes / stride;
    if (bandRows < 1)
        bandRows = 1;
    // No band is taller than the picture, so a small picture gets a buffer of its own size.
    if (bandRows > height)
        bandRows = height;
    d.band = (BYTE *)memoryalloc(stride * bandRows);
    if (d.band == NULL)
        return pictureNoMemory;
    for (UINT top = 0; top < height; top += bandRows) {
        // The last band takes what is left: a picture 5000 rows high with bands of 3449 reads 3449
        // rows, then 1551.
        UINT rows = height - top < bandRows ? height - top : bandRows;
        WICRect area = {0, (INT)top, (INT)width, (INT)rows};
        if (FAILED(d.rows->CopyPixels(&area, stride, stride * rows, d.band)))
            return pictureNotDecoded;
        for (UINT row = 0; row < rows; ++row)
            fitSourceRow(d.fit, (LONG)(top + row), d.band + (size_t)row * stride);
    }
    return pictureLoaded;
}

PackedDib squareDib(const PictureFit &fit, LONG side)
{
    PackedDib dib = newFittedSquare(side);
    // When newFittedSquare fails it has already set pictureNoMemory, and the empty DIB is returned
    // as it is.
    if (dib.header != NULL)
        writeFittedSquare(fit, (BYTE *)(dib.header + 1));
    return dib;
}

/* Judged before the imaging component sees the file, which may decode it whole at once. */
PictureRefusal judgeStatedSize(const BYTE *data, DWORD size)
{
    StatedSize stated;
    // A header that states no size is refused as not decoded, so the imaging component never sees
    // it.
    if (!statedPictureSize(data, size, pictureFormatOf(data, size), &stated))
        return pictureNotDecoded;
    return tooLarge(stated.longestSide, stated.pixels) ? pictureTooLarge : pictureLoaded;
}

} // namespace

PackedDib newFittedSquare(LONG side)
{
    // The bits are left unwritten; squareDib fills them just after the header.
    const DWORD bitsSize = dibRowBytes(side) * (DWORD)side;
    PackedDib dib = newPackedDib(sizeof(BITMAPINFOHEADER) + bitsSize);
    if (dib.header == NULL)
        return refuse(pictureNoMemory);
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = side;
    header.biHeight = side;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = bitsSize;
    *dib.header = header;
    return dib;
}

PackedDib fitPictureData(const BYTE *data, DWORD size, LONG side)
{
    // Judged before imagingFactory is called, so a refused picture never starts COM.
    PictureRefusal stated = judgeStatedSize(data, size);
    if (stated != pictureLoaded)
        return refuse(stated);
    IWICImagingFactory *factory = imagingFactory();
    if (factory == NULL)
        return refuse(pictureNoImaging);
    Decoding d = {};
    UINT width = 0, height = 0;
    PictureRefusal outcome = openFrame(factory, data, size, d, &width, &height);
    if (outcome == pictureLoaded)
        outcome = fitRows(d, width, height, side);
    PackedDib dib = outcome == pictureLoaded ? squareDib(d.fit, side) : refuse(outcome);
    endDecoding(d);
    // Only a DIB actually made resets the refusal; each failed path has set its own reason through
    // refuse.
    if (dib.header != NULL)
        lastPictureRefusal = pictureLoaded;
    return dib;
}

PackedDib loadFittedPicture(LPCSTR name, LONG side)
{
    HFILE file = name != NULL ? openForReading(name) : HFILE_ERROR;
    if (file == HFILE_ERROR)
        return refuse(pictureMissing);
    // Seeking to the end gives the file's length; a negative value means the seek failed.
    LONG size = _llseek(file, 0, FILE_END);
    BYTE *data = NULL;
    PictureRefusal outcome = pictureLoaded;
    if (size < 0 || (DWORD)size > largestPictureFile)
        outcome = size < 0 ? pictureReadFailed : pictureTooLarge;
    else if ((data = (BYTE *)memoryalloc(size > 0 ? (DWORD)size : 1)) == NULL)
        outcome = pictureNoMemory;
    else if (_llseek(file, 0, FILE_BEGIN) != 0 || _hread(file, data, size) != size)
        outcome = pictureReadFailed;
    // The file is closed before decoding, whatever the outcome of reading it.
    _lclose(file);
    PackedDib dib = outcome == pictureLoaded ? fitPictureData(data, (DWORD)size, side) : refuse(outcome);
    if (data != NULL)
        memoryfree(data);
    return dib;
}
