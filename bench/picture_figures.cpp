#include "bench/bench.h"

#include <stdio.h>

#include <vector>

/* Catalogues of 12 tables with 1920x1080 PNG and JPEG pictures against the one of 12 small
   bitmaps, in turns: start to the window visible, start to every picture painted, and the end.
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

bool runCatalogue(const BenchPlaces &places, const std::string &picture, PictureRun *run)
{
    if (!writeCatalogue(places.stamp, picture))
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

bool printRow(const char *kind, const Ratios &ratios)
{
    double visible = median(ratios.visible), painted = median(ratios.painted);
    bool met = visible <= 1.15 && painted <= 2.5;
    printf("| 12 tables with 1920x1080 %s pictures | %.2f x | %.2f x | %+.1f ms | %s |\n", kind,
           visible, painted, median(ratios.close), met ? "yes" : "**no**");
    return met;
}

} // namespace

int measurePictures(const BenchPlaces &places, bool quick)
{
    int turns = quick ? 3 : 11;
    Ratios png, jpeg;
    std::vector<double> bitmapPainted;
    PictureRun warm;
    runCatalogue(places, places.pngPicture, &warm); // the file cache and the imaging component
    for (int i = 0; i < turns; ++i) {
        PictureRun bitmaps, pngRun, jpegRun;
        if (!runCatalogue(places, places.smallPicture, &bitmaps) ||
            !runCatalogue(places, places.pngPicture, &pngRun) ||
            !runCatalogue(places, places.jpegPicture, &jpegRun)) {
            fprintf(stderr, "bench: a shell did not paint its 12 pictures or did not end\n");
            return 2;
        }
        addRatios(png, pngRun, bitmaps);
        addRatios(jpeg, jpegRun, bitmaps);
        bitmapPainted.push_back(bitmaps.paintedMs);
        printf("<!-- pictures %d: visible, painted, end: small bitmaps %.1f, %.1f, %.1f ms; PNG "
               "%.1f, %.1f, %.1f ms; JPEG %.1f, %.1f, %.1f ms -->\n",
               i + 1, bitmaps.visibleMs, bitmaps.paintedMs, bitmaps.closeMs, pngRun.visibleMs,
               pngRun.paintedMs, pngRun.closeMs, jpegRun.visibleMs, jpegRun.paintedMs,
               jpegRun.closeMs);
    }
    printf("| catalogue, against 12 tables with 120x120 bitmaps (median of %d turns) | start to "
           "the window visible (target <= 1.15 x) | start to every picture painted (target <= "
           "2.5 x) | WM_CLOSE to the end, difference | met |\n|---|---|---|---|---|\n",
           turns);
    bool met = printRow("PNG", png);
    met = printRow("JPEG", jpeg) && met;
    printf("\nThe 12 small bitmaps were all painted %.1f ms after the start (median).\n",
           median(bitmapPainted));
    return met ? 0 : 1;
}
