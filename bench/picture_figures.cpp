#include "bench/bench.h"

#include <stdio.h>

#include <string>
#include <vector>

/* Catalogues of 12 tables with 1920x1080 PNG and JPEG pictures, a file each, against the one
   of 12 small bitmaps, in turns: start to the window visible, start to every picture painted,
   and the end. Each kind starts first with nothing kept, so that every picture is decoded, and
   then again with the squares that the first start kept.
   A picture counts as painted when the middle of its square shows a colour: the square is
   black while its picture waits, and what lay on the screen before is black, white or grey. */

namespace {

const DWORD paintTimeoutMs = 20000;
const int tableCount = 12;

bool colourful(COLORREF colour)
{
    BYTE channels[3] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
    BYTE high = channels[0], low = channels[0];
    for (BYTE channel : channels) {
        high = channel > high ? channel : high;
        low = channel < low ? channel : low;
    }
    return colour != CLR_INVALID && high - low >= 48;
}

/* Whether the middle of every picture shows a colour now, read pixel by pixel from the screen:
   a copy of the whole screen every millisecond would take the display server from the shell. */
bool allPainted(HDC screen, const std::vector<POINT> &middles)
{
    for (const POINT &middle : middles) {
        if (!colourful(GetPixel(screen, middle.x, middle.y)))
            return false;
    }
    return true;
}

struct PictureRun {
    double visibleMs;
    double paintedMs;
    double closeMs;
};

bool runCatalogue(const BenchPlaces &places, const std::vector<std::string> &pictures, PictureRun *run)
{
    if (!writeCatalogue(places.stamp, pictures))
        return false;
    RunningProgram shell;
    LONGLONG start = counterNow();
    run->visibleMs = startUntilVisible("\"" + places.shell + "\"", shellClassName, &shell);
    if (run->visibleMs < 0)
        return false;
    std::vector<POINT> middles;
    for (HWND window : tablePictures(shell.window)) {
        RECT area;
        GetWindowRect(window, &area);
        middles.push_back({(area.left + area.right) / 2, (area.top + area.bottom) / 2});
    }
    HDC screen = GetDC(NULL);
    bool painted = middles.size() == tableCount;
    DWORD startTick = GetTickCount();
    while (painted && !allPainted(screen, middles)) {
        painted = GetTickCount() - startTick < paintTimeoutMs;
        Sleep(1);
    }
    run->paintedMs = counterMs(counterNow() - start);
    ReleaseDC(NULL, screen);
    run->closeMs = endProgram(&shell);
    return painted && run->closeMs >= 0;
}

struct Ratios {
    std::vector<double> visible, painted, close;
};

void addRatios(Ratios &ratios, const PictureRun &run, const PictureRun &bitmaps)
{
    ratios.visible.push_back(run.visibleMs / bitmaps.visibleMs);
    ratios.painted.push_back(run.paintedMs / bitmaps.paintedMs);
    ratios.close.push_back(run.closeMs - bitmaps.closeMs);
}

bool printRow(const char *kind, const char *start, const Ratios &ratios)
{
    double visible = median(ratios.visible), painted = median(ratios.painted);
    bool met = visible <= 1.15 && painted <= 2.5;
    printf("| 12 tables with 1920x1080 %s pictures, %s | %.2f x | %.2f x | %+.1f ms | %s |\n", kind,
           start, visible, painted, median(ratios.close), met ? "yes" : "**no**");
    return met;
}

/* Twelve copies of `picture` in the run folder, one a table, as a catalogue's files are. */
bool copyPictures(const BenchPlaces &places, const std::string &picture, const char *extension,
                  std::vector<std::string> *copies)
{
    for (int i = 1; i <= tableCount; ++i) {
        copies->push_back(places.runDir + "photo-" + std::to_string(i) + extension);
        if (!CopyFileA(picture.c_str(), copies->back().c_str(), FALSE))
            return false;
    }
    return true;
}

/* Removes the squares the shell kept, so that its next start decodes every picture. */
void forgetKeptPictures()
{
    const std::string folder = keptPicturesFolder();
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            DeleteFileA((folder + found.cFileName).c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

/* A start with nothing kept, then one with what it kept. */
struct KindRuns {
    std::vector<std::string> pictures;
    PictureRun first, next;
};

bool runKind(const BenchPlaces &places, KindRuns *kind)
{
    forgetKeptPictures();
    return runCatalogue(places, kind->pictures, &kind->first) &&
           runCatalogue(places, kind->pictures, &kind->next);
}

} // namespace

int measurePictures(const BenchPlaces &places, bool quick)
{
    int turns = quick ? 3 : 11;
    KindRuns png, jpeg;
    const std::vector<std::string> bitmapPictures = {places.smallPicture};
    if (!copyPictures(places, places.pngPicture, ".png", &png.pictures) ||
        !copyPictures(places, places.jpegPicture, ".jpg", &jpeg.pictures)) {
        fprintf(stderr, "bench: cannot copy the pictures into the run folder\n");
        return 2;
    }
    Ratios pngFirst, pngNext, jpegFirst, jpegNext;
    std::vector<double> bitmapPainted;
    PictureRun bitmaps;
    runKind(places, &png); // the file cache and the imaging component
    for (int i = 0; i < turns; ++i) {
        if (!runCatalogue(places, bitmapPictures, &bitmaps) || !runKind(places, &png) ||
            !runKind(places, &jpeg)) {
            fprintf(stderr, "bench: a shell did not paint its 12 pictures or did not end\n");
            return 2;
        }
        addRatios(pngFirst, png.first, bitmaps);
        addRatios(pngNext, png.next, bitmaps);
        addRatios(jpegFirst, jpeg.first, bitmaps);
        addRatios(jpegNext, jpeg.next, bitmaps);
        bitmapPainted.push_back(bitmaps.paintedMs);
        printf("<!-- pictures %d: visible, painted, end: small bitmaps %.1f, %.1f, %.1f ms; PNG "
               "%.1f, %.1f, %.1f ms, kept %.1f, %.1f, %.1f ms; JPEG %.1f, %.1f, %.1f ms, kept "
               "%.1f, %.1f, %.1f ms -->\n",
               i + 1, bitmaps.visibleMs, bitmaps.paintedMs, bitmaps.closeMs, png.first.visibleMs,
               png.first.paintedMs, png.first.closeMs, png.next.visibleMs, png.next.paintedMs,
               png.next.closeMs, jpeg.first.visibleMs, jpeg.first.paintedMs, jpeg.first.closeMs,
               jpeg.next.visibleMs, jpeg.next.paintedMs, jpeg.next.closeMs);
    }
    forgetKeptPictures();
    printf("| catalogue, against 12 tables with 120x120 bitmaps (median of %d turns) | start to "
           "the window visible (target <= 1.15 x) | start to every picture painted (target <= "
           "2.5 x) | WM_CLOSE to the end, difference | met |\n|---|---|---|---|---|\n",
           turns);
    bool met = printRow("PNG", "first start (every picture decoded)", pngFirst);
    met = printRow("PNG", "next start (the kept squares)", pngNext) && met;
    met = printRow("JPEG", "first start (every picture decoded)", jpegFirst) && met;
    met = printRow("JPEG", "next start (the kept squares)", jpegNext) && met;
    printf("\nThe 12 small bitmaps were all painted %.1f ms after the start (median).\n",
           median(bitmapPainted));
    return met ? 0 : 1;
}
