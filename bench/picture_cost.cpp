#include "gfx/fitted_picture.h"
#include "gfx/imaging_component.h"
#include "gfx/picture_fit.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <vector>

/* Where the time of one table picture goes, in this process with the shell's own code: the
   imaging component's first start, then for each file the whole load (read, decode, fit), the
   same from memory (decode and fit), and the fitting alone fed with rows of the picture's size.
   Prints a Markdown table; status 2 when a picture did not load.
     picture_cost WIDTH HEIGHT FILE...   every FILE a picture of WIDTH by HEIGHT pixels */

namespace {

const int turns = 9;
const LONG side = 120;

double nowMs()
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return (double)now.QuadPart * 1000.0 / (double)frequency.QuadPart;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::vector<BYTE> fileBytes(const char *path)
{
    std::vector<BYTE> bytes;
    FILE *file = fopen(path, "rb");
    if (file == NULL)
        return bytes;
    BYTE chunk[65536];
    size_t read;
    while ((read = fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + read);
    fclose(file);
    return bytes;
}

/* ms of `load`, the median of the turns; negative when it gave no picture. */
template <typename Load> double timed(Load load)
{
    std::vector<double> spans;
    for (int i = 0; i < turns; ++i) {
        double start = nowMs();
        PackedDib dib = load();
        spans.push_back(nowMs() - start);
        if (dib.header == NULL)
            return -1;
        releasePackedDib(dib);
    }
    return median(spans);
}

/* ms of the fitting alone: rows of `width` by `height` pixels of 3 bytes, as a JPEG or a PNG
   without alpha gives them, into the square. */
double fittingMs(LONG width, LONG height)
{
    std::vector<BYTE> row((size_t)width * 3);
    for (size_t i = 0; i < row.size(); ++i)
        row[i] = (BYTE)(i * 13);
    std::vector<BYTE> square(dibRowBytes(side) * side);
    std::vector<double> spans;
    for (int i = 0; i < turns; ++i) {
        double start = nowMs();
        PictureFit fit = {};
        if (beginPictureFit(fit, width, height, side, 3)) {
            for (LONG y = 0; y < height; ++y)
                fitSourceRow(fit, y, row.data());
            writeFittedSquare(fit, square.data());
        }
        endPictureFit(fit);
        spans.push_back(nowMs() - start);
    }
    return median(spans);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: picture_cost WIDTH HEIGHT FILE...\n");
        return 2;
    }
    LONG width = atol(argv[1]), height = atol(argv[2]);
    // The shell has its windows when it starts the imaging component; the first window of a
    // process (the window system's own start) is not the imaging component's cost.
    HWND window = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 1, 1, NULL, NULL, NULL, NULL);
    double start = nowMs();
    bool imaging = imagingFactory() != NULL;
    double startMs = nowMs() - start;
    if (!imaging) {
        fprintf(stderr, "picture_cost: no imaging component\n");
        return 2;
    }
    double fitting = fittingMs(width, height);
    printf("| picture, fitted into %ld x %ld (median of %d) | whole load | reading the file | "
           "decoding | fitting |\n|---|---|---|---|---|\n",
           side, side, turns);
    int status = 0;
    for (int i = 3; i < argc; ++i) {
        std::vector<BYTE> bytes = fileBytes(argv[i]);
        const char *file = argv[i];
        double whole = timed([file] { return loadFittedPicture(file, side); });
        double fromMemory = timed([&bytes] {
            return fitPictureData(bytes.data(), (DWORD)bytes.size(), side);
        });
        if (bytes.empty() || whole < 0 || fromMemory < 0) {
            fprintf(stderr, "picture_cost: %s did not load\n", file);
            status = 2;
            continue;
        }
        const char *name = strrchr(file, '\\') ? strrchr(file, '\\') + 1 : file;
        printf("| %s, %ld x %ld, %lu KB | %.1f ms | %.1f ms | %.1f ms | %.1f ms |\n", name, width,
               height, (unsigned long)(bytes.size() / 1024), whole, whole - fromMemory,
               fromMemory - fitting, fitting);
    }
    printf("\nThe imaging component's first start (COM and its factory) took %.1f ms.\n",
           startMs);
    releaseImagingComponent();
    DestroyWindow(window);
    return status;
}
