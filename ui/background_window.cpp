/*
 * Shows the shell's background picture, loaded from a bitmap resource and enlarged by the layout
 * scale into a memory DC kept in this file's globals. WM_CREATE loads the picture and WM_DESTROY
 * releases it. The window also tracks whether it has the focus and repaints the selected table's
 * frame when that changes. When it has the focus, the arrow keys step the selection through the
 * catalogue.
 */
#include "ui/background_window.h"

#include "gfx/bitmaps.h"
#include "gfx/shell_palette.h"
#include "settings/catalogue.h"
#include "ui/layout.h"
#include "ui/memory_picture.h"
#include "ui/shell_state.h"
#include "ui/shell_windows.h"

// backgroundDC stays NULL when the picture could not be loaded, and painting then draws nothing.
HBITMAP backgroundBitmap = NULL;
HDC backgroundDC = NULL;
// Frame colours read this flag: a selected frame without the focus is drawn steady grey instead of
// flashing.
int backgroundHasFocus = 0;

namespace {

// The picture's size before scaling; at a layoutScale of 2 it is drawn as 1160 x 776.
const int designWidth = 580;
const int designHeight = 388;

/* A screen reader follows the focus to the selected table's picture. */
void onSetFocus()
{
    // Set before selecting, so the frame painted by the selection already takes the focused
    // colour.
    backgroundHasFocus = 1;
    if (currentSelection == NULL && tableCount > 0)
        selectTable(&tableEntries[0]);
    else
        announceSelection();
}

/* The selection stays; selecting it again repaints its frame in the steady colour. */
void onKillFocus()
{
    // Cleared before the selection is redrawn, so the repaint uses the unfocused colour.
    backgroundHasFocus = 0;
    TableEntry *selected = currentSelection;
    if (selected == NULL)
        return;
    currentSelection = NULL;
    selectTable(selected);
}

void onPaint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (backgroundDC != NULL) {
        realizeShellPalette(dc);
        paintMemoryPicture(dc, shellLayout.backgroundWidth, shellLayout.backgroundHeight,
                           backgroundDC, backgroundBitmap, designWidth * layoutScale,
                           designHeight * layoutScale);
    }
    EndPaint(window, &paint);
}

/* Every arrow steps through the catalogue order and stops at both ends. */
bool onKeyDown(WPARAM key)
{
    if (key == VK_LEFT || key == VK_UP)
        stepSelection(-1);
    else if (key == VK_RIGHT || key == VK_DOWN)
        stepSelection(1);
    else
        return false;
    return true;
}

} // namespace

void loadBackgroundPicture(HWND window)
{
    // A second load releases the previous picture first, so only one is ever held.
    releaseMemoryPicture(&backgroundDC, &backgroundBitmap);
    HDC windowDC = GetWindowDC(window);
    if (windowDC == NULL)
        return;
    // When the resource cannot be loaded, backgroundDC stays NULL and onPaint skips drawing.
    backgroundBitmap = loadResourceBitmap(window, "bkgnd_bmp", 1);
    if (backgroundBitmap != NULL)
        backgroundDC = selectIntoMemoryDC(backgroundBitmap, windowDC);
    enlargeMemoryPicture(&backgroundDC, &backgroundBitmap, layoutScale);
    ReleaseDC(window, windowDC);
}

LRESULT CALLBACK BackgroundWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        loadBackgroundPicture(window);
        break;
    case WM_DESTROY:
        releaseMemoryPicture(&backgroundDC, &backgroundBitmap);
        return 0;
    case WM_SETFOCUS:
        onSetFocus();
        return 0;
    case WM_KILLFOCUS:
        onKillFocus();
        return 0;
    case WM_PAINT:
        onPaint(window);
        return 0;
    // Reports the background as erased; onPaint draws the whole picture instead.
    case WM_ERASEBKGND:
        return 1;
    // Dialog-style key handling then passes the arrow keys to this window as WM_KEYDOWN instead of
    // moving the focus with them.
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        // Keys other than the arrows fall through to DefWindowProcA.
        if (onKeyDown(wParam))
            return 0;
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
