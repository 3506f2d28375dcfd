/*
 * Draws each table's framed picture: a frame window with a picture window inside it, both reaching
 * the same TableEntry through the pointer that keepEntry stores in window slot 0 from the creation
 * parameters. Creating the frame creates its picture window, and the picture window's WM_CREATE
 * loads the art into a memory DC and bitmap kept on the entry. Files not in bitmap format are
 * decoded later on a one-shot timer, and the window paints black until then. A file that cannot be
 * loaded gives way to a placeholder bitmap with the table's name written on it. A click selects
 * the table and a double-click hands it to launchIfPresent.
 */
#include "ui/picture_windows.h"

#include "common/src/memory.h"
#include "gfx/bitmaps.h"
#include "gfx/picture_format.h"
#include "gfx/shell_palette.h"
#include "settings/catalogue.h"
#include "settings/table_disc.h"
#include "shell/globals.h"
#include "ui/frame_flash.h"
#include "ui/layout.h"
#include "ui/memory_picture.h"
#include "ui/shell_font.h"
#include "ui/shell_state.h"
#include "ui/shell_windows.h"
#include "ui/window_classes.h"

namespace {

// Design pixels, multiplied by layoutScale in writeName: at scale 2 the name is wrapped within
// (20, 20) to (220, 220).
const RECT nameTextRect = {10, 10, 110, 110};
const int designPictureSide = 120;
// The only timer the picture window answers; WM_TIMER with any other id goes to DefWindowProcA.
const UINT_PTR decodeTimer = 1;

TableEntry *entryOf(HWND window)
{
    return reinterpret_cast<TableEntry *>(GetWindowLongPtrA(window, 0));
}

TableEntry *keepEntry(HWND window, LPARAM createParameters)
{
    TableEntry *entry =
        static_cast<TableEntry *>(reinterpret_cast<CREATESTRUCTA *>(createParameters)->lpCreateParams);
    // Stored once at WM_CREATE so that entryOf finds the entry for every later message.
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(entry));
    return entry;
}

/* White on a black shadow one design pixel down and to the right, so that it reads on any art;
   written on the enlarged art in the font of the scale, so that it stays sharp. */
void writeName(HDC dc, const char *name)
{
    const int n = layoutScale;
    RECT area = {nameTextRect.left * n, nameTextRect.top * n, nameTextRect.right * n,
                 nameTextRect.bottom * n};
    const UINT flags = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;
    HFONT replaced = selectShellFont(dc);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawTextA(dc, name, lstrlenA(name), &area, flags);
    // Black goes at the unshifted place, then white n pixels up and left. At scale 2 black starts
    // at (20, 20) and white at (18, 18), so the shadow falls down and to the right.
    OffsetRect(&area, -n, -n);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawTextA(dc, name, lstrlenA(name), &area, flags);
    if (replaced != NULL)
        SelectObject(dc, replaced);
}

bool onFrameCreate(HWND frame, LPARAM createParameters)
{
    TableEntry *entry = keepEntry(frame, createParameters);
    const ShellLayout &l = shellLayout;
    // Screen readers name a window by its text.
    entry->pictureWindow = CreateWindowExA(0, pictureClassName, entry->name,
                                           WS_CHILD | WS_VISIBLE, l.frameBorder, l.frameBorder,
                                           l.pictureWidth, l.pictureHeight, frame, NULL,
                                           appInstance, entry);
    // False makes WM_CREATE return -1, and the frame's creation fails.
    return entry->pictureWindow != NULL;
}

void onFramePaint(HWND frame, const TableEntry *entry)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(frame, &paint);
    paintFrameArea(frame, dc, &paint.rcPaint, entry);
    EndPaint(frame, &paint);
}

void onPicturePaint(HWND window, const TableEntry *entry)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    // Decoded art is shown first, then black while a decode is still pending, then the bare name
    // when no bitmap could be had.
    if (entry->pictureDC != NULL) {
        realizeShellPalette(dc);
        paintMemoryPicture(dc, shellLayout.pictureWidth, shellLayout.pictureHeight,
                           entry->pictureDC, entry->pictureBitmap, designPictureSide * layoutScale,
                           designPictureSide * layoutScale);
    } else if (entry->picturePending) {
        FillRect(dc, &paint.rcPaint, (HBRUSH)GetStockObject(BLACK_BRUSH));
    } else {
        selectShellFont(dc);
        TextOutA(dc, 10 * layoutScale, 10 * layoutScale, entry->name, lstrlenA(entry->name));
    }
    EndPaint(window, &paint);
}

void onPictureClick(TableEntry *entry)
{
    clearDefaultButtons();
    focusPicturesOn(entry);
}

/* The first click of the double-click has selected the table already. */
void onPictureDoubleClick(TableEntry *entry)
{
    currentSelection = entry;
    launchIfPresent();
}

/* The picture file, else the placeholder for its kind of drive with the table's name written
   on it, kept in a memory DC at the window's scale. */
void showTablePicture(HWND window, TableEntry &entry, const char *path)
{
    HDC windowDC = GetWindowDC(window);
    if (windowDC == NULL)
        return;
    int fitted = 0;
    // `fitted` tells whether the decoder already produced the square at full scale, so it needs no
    // enlarging.
    entry.pictureBitmap = loadShownPicture(window, path, layoutScale, 1, &fitted);
    bool placeholder = entry.pictureBitmap == NULL;
    if (placeholder)
        entry.pictureBitmap = loadResourceBitmap(
            window, tableOnDisc(&entry, pictureDiscSurvey) ? "pb_oncd_bmp" : "no_pb_bmp", 1);
    if (entry.pictureBitmap != NULL) {
        entry.pictureDC = selectIntoMemoryDC(entry.pictureBitmap, windowDC);
        // A fitted picture is decoded at the square's full size already.
        if (placeholder || !fitted)
            enlargeMemoryPicture(&entry.pictureDC, &entry.pictureBitmap, layoutScale);
        // The name goes only on placeholders, after enlarging, so the text is drawn at the scale's
        // size rather than stretched.
        if (entry.pictureDC != NULL && placeholder)
            writeName(entry.pictureDC, entry.name);
    }
    ReleaseDC(window, windowDC);
}

const char *picturePath(TableEntry &entry, char *found)
{
    // `found` is returned only when the table's picture was located; otherwise the catalogue's
    // bitmapPath is used.
    return locateTableFile(&entry, tablePicture, pictureDiscSurvey, found) ? found : entry.bitmapPath;
}

/* Pictures to decode wait until the window has painted: timer messages come after paints, and
   each picture is painted before the next one is decoded, while input goes first. */
void onDecodeTimer(HWND window, TableEntry &entry)
{
    // Killed first, so each SetTimer in loadTablePicture yields exactly one decode.
    KillTimer(window, decodeTimer);
    entry.picturePending = 0;
    char found[textBufferSize];
    showTablePicture(window, entry, picturePath(entry, found));
    // FALSE skips the erase, which WM_ERASEBKGND would swallow anyway; the new art covers the
    // black.
    InvalidateRect(window, NULL, FALSE);
}

} // namespace

DiscSurvey *pictureDiscSurvey = NULL;

void loadTablePicture(HWND window, TableEntry &entry)
{
    // Any earlier picture is freed first, so a reload from placePictureFrames replaces it instead
    // of leaking it.
    releaseMemoryPicture(&entry.pictureDC, &entry.pictureBitmap);
    char found[textBufferSize];
    const char *path = picturePath(entry, found);
    // Only bitmap-format files are loaded at once; every other format waits for the timer.
    entry.picturePending = pictureFileFormat(path) != pictureBitmapFormat;
    if (!entry.picturePending) {
        showTablePicture(window, entry, path);
        return;
    }
    // USER_TIMER_MINIMUM puts the decode as early as possible, yet still behind pending paints and
    // input.
    SetTimer(window, decodeTimer, USER_TIMER_MINIMUM, NULL);
    InvalidateRect(window, NULL, FALSE);
}

LRESULT CALLBACK PictureFrameWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TableEntry *entry = entryOf(window);
    switch (message) {
    case WM_CREATE:
        if (!onFrameCreate(window, lParam))
            return -1;
        break;
    case WM_PAINT:
        onFramePaint(window, entry);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK PictureWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TableEntry *entry = entryOf(window);
    switch (message) {
    case WM_CREATE:
        // During WM_CREATE `entry` was read before keepEntry stored it, so the pointer keepEntry
        // returns is used instead.
        loadTablePicture(window, *keepEntry(window, lParam));
        break;
    case WM_DESTROY:
        // The memory DC and bitmap belong to the entry and are freed with the picture window.
        releaseMemoryPicture(&entry->pictureDC, &entry->pictureBitmap);
        break;
    case WM_PAINT:
        onPicturePaint(window, entry);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        onPictureClick(entry);
        break;
    case WM_LBUTTONDBLCLK:
        onPictureDoubleClick(entry);
        break;
    case WM_TIMER:
        if (wParam != decodeTimer)
            break;
        onDecodeTimer(window, *entry);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
