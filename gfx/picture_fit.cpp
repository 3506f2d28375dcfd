#include "gfx/picture_fit.h"

#include "common/src/memory.h"

#include <string.h>

namespace {

void *allocate(unsigned long long bytes)
{
    return bytes > 0x7FFFFFFF ? NULL : memoryalloc((unsigned long)bytes);
}

/* The checked heap takes no NULL back. */
void release(void *block)
{
    if (block != NULL)
        memoryfree(block);
}

void endAxis(FitAxis &axis)
{
    release(axis.first);
    release(axis.count);
    release(axis.offset);
    release(axis.weight);
    axis = FitAxis();
}

/* The weights of one square pixel add up to fitWeightOne exactly: what rounding lost goes to
   the largest of them. */
void makeExact(LONG *weights, LONG count)
{
    LONG total = 0, largest = 0;
    for (LONG k = 0; k < count; ++k) {
        total += weights[k];
        if (weights[k] > weights[largest])
            largest = k;
    }
    weights[largest] += fitWeightOne - total;
}

/* Square pixel i covers the picture from i * sourceSize / size to (i + 1) * sourceSize / size;
   each picture pixel counts by how much of that it covers. Lengths are in 1/size of a picture
   pixel, so that all of it is whole numbers. */
LONG shrinkWeights(FitAxis &axis, LONG sourceSize, LONG i, LONG *weights)
{
    long long size = axis.size, from = i * (long long)sourceSize, to = from + sourceSize;
    LONG first = (LONG)(from / size), last = (LONG)((to - 1) / size);
    for (LONG j = first; j <= last; ++j) {
        long long start = j * size > from ? j * size : from;
        long long end = (j + 1) * size < to ? (j + 1) * size : to;
        weights[j - first] = (LONG)((end - start) * fitWeightOne / sourceSize);
    }
    axis.first[i] = first;
    return last - first + 1;
}

/* Square pixel i's centre, (i + 1/2) * sourceSize / size - 1/2 in picture pixels, falls between
   two picture pixels and blends them by its distance to each; past the picture's first and last
   centres it takes the edge pixel alone. Positions are in 1/(2 size) of a picture pixel. */
LONG enlargeWeights(FitAxis &axis, LONG sourceSize, LONG i, LONG *weights)
{
    long long twice = 2LL * axis.size, centre = (2LL * i + 1) * sourceSize - axis.size;
    if (centre <= 0 || centre >= (sourceSize - 1) * twice) {
        axis.first[i] = centre <= 0 ? 0 : sourceSize - 1;
        weights[0] = fitWeightOne;
        return 1;
    }
    LONG left = (LONG)(centre / twice);
    LONG toRight = (LONG)((centre - left * twice) * fitWeightOne / twice);
    axis.first[i] = left;
    weights[0] = fitWeightOne - toRight;
    weights[1] = toRight;
    return 2;
}

int beginAxis(FitAxis &axis, LONG sourceSize, LONG size)
{
    axis = FitAxis();
    axis.size = size;
    bool shrinking = size <= sourceSize;
    // A square pixel covers at most sourceSize / size + 2 picture pixels when shrinking.
    long long taps = shrinking ? (long long)sourceSize + 2LL * size : 2LL * size;
    axis.first = (LONG *)allocate(size * sizeof(LONG));
    axis.count = (LONG *)allocate(size * sizeof(LONG));
    axis.offset = (LONG *)allocate(size * sizeof(LONG));
    axis.weight = (LONG *)allocate(taps * sizeof(LONG));
    if (!axis.first || !axis.count || !axis.offset || !axis.weight)
        return 0;
    LONG used = 0;
    for (LONG i = 0; i < size; ++i) {
        LONG *weights = axis.weight + used;
        LONG count = shrinking ? shrinkWeights(axis, sourceSize, i, weights)
                               : enlargeWeights(axis, sourceSize, i, weights);
        makeExact(weights, count);
        axis.offset[i] = used;
        axis.count[i] = count;
        used += count;
    }
    return 1;
}

BYTE toByte(DWORD sum)
{
    // Sums carry 8 bits of fraction from the row and 14 from the weights down.
    DWORD value = (sum + (1u << 21)) >> 22;
    return (BYTE)(value > 255 ? 255 : value);
}

} // namespace

DWORD dibRowBytes(LONG width)
{
    return ((DWORD)width * 3 + 3) & ~3u;
}

FittedPlace fittedPlace(LONG width, LONG height, LONG side)
{
    FittedPlace place = {0, 0, side, side};
    if (width >= height)
        place.height = (LONG)(((long long)height * side + width / 2) / width);
    else
        place.width = (LONG)(((long long)width * side + height / 2) / height);
    if (place.width < 1)
        place.width = 1;
    if (place.height < 1)
        place.height = 1;
    place.left = (side - place.width) / 2;
    place.top = (side - place.height) / 2;
    return place;
}

int beginPictureFit(PictureFit &fit, LONG sourceWidth, LONG sourceHeight, LONG side, LONG pixelBytes)
{
    fit = PictureFit();
    if (sourceWidth < 1 || sourceHeight < 1 || side < 1 || (pixelBytes != 3 && pixelBytes != 4))
        return 0;
    fit.pixelBytes = pixelBytes;
    fit.sourceWidth = sourceWidth;
    fit.sourceHeight = sourceHeight;
    fit.side = side;
    fit.place = fittedPlace(sourceWidth, sourceHeight, side);
    if (!beginAxis(fit.across, sourceWidth, fit.place.width) || !beginAxis(fit.down, sourceHeight, fit.place.height))
        return 0;
    unsigned long long values = 3ULL * fit.place.width;
    fit.rowSums = (LONG *)allocate(values * sizeof(LONG));
    fit.sums = (DWORD *)allocate(values * fit.place.height * sizeof(DWORD));
    if (!fit.rowSums || !fit.sums)
        return 0;
    memset(fit.sums, 0, values * fit.place.height * sizeof(DWORD));
    return 1;
}

void fitSourceRow(PictureFit &fit, LONG y, const BYTE *pixels)
{
    const FitAxis &across = fit.across, &down = fit.down;
    for (LONG x = 0; x < across.size; ++x) {
        const LONG *weights = across.weight + across.offset[x];
        const BYTE *pixel = pixels + fit.pixelBytes * across.first[x];
        LONG blue = 0, green = 0, red = 0;
        for (LONG k = 0; k < across.count[x]; ++k, pixel += fit.pixelBytes) {
            blue += weights[k] * pixel[0];
            green += weights[k] * pixel[1];
            red += weights[k] * pixel[2];
        }
        // Kept with 8 bits of fraction, so that the sums down stay within 32 bits.
        fit.rowSums[3 * x] = (blue + 32) >> 6;
        fit.rowSums[3 * x + 1] = (green + 32) >> 6;
        fit.rowSums[3 * x + 2] = (red + 32) >> 6;
    }
    // Rows down the square take picture rows in order: those that end above y are done.
    while (fit.nextDownRow < down.size && down.first[fit.nextDownRow] + down.count[fit.nextDownRow] <= y)
        ++fit.nextDownRow;
    const LONG values = 3 * across.size;
    for (LONG row = fit.nextDownRow; row < down.size && down.first[row] <= y; ++row) {
        if (y >= down.first[row] + down.count[row])
            continue;
        DWORD weight = (DWORD)down.weight[down.offset[row] + y - down.first[row]];
        DWORD *sums = fit.sums + (size_t)row * values;
        for (LONG v = 0; v < values; ++v)
            sums[v] += weight * (DWORD)fit.rowSums[v];
    }
}

void writeFittedSquare(const PictureFit &fit, BYTE *bits)
{
    const DWORD stride = dibRowBytes(fit.side);
    memset(bits, 0, (size_t)stride * fit.side);
    const FittedPlace &place = fit.place;
    for (LONG row = 0; row < place.height; ++row) {
        BYTE *out = bits + (size_t)(fit.side - 1 - place.top - row) * stride + 3 * place.left;
        const DWORD *sums = fit.sums + (size_t)row * 3 * place.width;
        for (LONG v = 0; v < 3 * place.width; ++v)
            out[v] = toByte(sums[v]);
    }
}

void endPictureFit(PictureFit &fit)
{
    endAxis(fit.across);
    endAxis(fit.down);
    release(fit.rowSums);
    release(fit.sums);
    fit = PictureFit();
}
