#include "ui/shell_windows.h"

#include "settings/catalogue.h"
#include "shell/globals.h"
#include "shell/table_launch.h"
#include "ui/background_window.h"
#include "ui/shell_state.h"

namespace {

void destroyAndForget(HWND *window)
{
    if (*window == NULL)
        return;
    DestroyWindow(*window);
    *window = NULL;
}

/* The frame repaints, black. */
void forgetSelection()
{
    if (currentSelection == NULL)
        return;
    TableEntry *previous = currentSelection;
    currentSelection = NULL;
    invalidateTableWindow(previous->frameWindow);
}

} // namespace

void invalidateTableWindow(HWND window)
{
    if (window != NULL)
        InvalidateRect(window, NULL, TRUE);
}

void setButtonStyle(HWND button, DWORD style)
{
    SendMessageA(button, BM_SETSTYLE, style, TRUE);
}

void selectTable(TableEntry *entry)
{
    forgetSelection();
    currentSelection = entry;
    invalidateTableWindow(entry->frameWindow);
    SetWindowTextA(nameLabel, entry->name);
    EnableWindow(okButton, TRUE);
    announceSelection();
}

void announceSelection(void)
{
    if (backgroundHasFocus && currentSelection != NULL && currentSelection->pictureWindow != NULL)
        NotifyWinEvent(EVENT_OBJECT_FOCUS, currentSelection->pictureWindow, OBJID_CLIENT,
                       CHILDID_SELF);
}

void clearSelection(void)
{
    forgetSelection();
    SetWindowTextA(nameLabel, "");
    EnableWindow(okButton, FALSE);
}

void stepSelection(int step)
{
    if (currentSelection == NULL)
        return;
    int position = currentSelection->position + step;
    if (position >= 0 && position < tableCount)
        selectTable(&tableEntries[position]);
}

/* The step comes before the focus, so that a screen reader hears only the table stepped to as
   the pictures take the focus. */
void stepSelectionFromAnywhere(int step)
{
    if (GetFocus() != backgroundWindow)
        clearDefaultButtons();
    stepSelection(step);
    SetFocus(backgroundWindow);
}

void showShellWindow(void)
{
    ShowWindow(mainWindow, SW_SHOW);
    UpdateWindow(mainWindow);
    for (int i = 0; i < tableCount; ++i) {
        if (tableEntries[i].tableId != (int)preselectTableId)
            continue;
        clearDefaultButtons();
        selectTable(&tableEntries[i]);
        SetFocus(backgroundWindow);
    }
}

void destroyShellWindows(int destroyMain)
{
    for (int i = 0; i < tableCount; ++i) {
        destroyAndForget(&tableEntries[i].pictureWindow);
        destroyAndForget(&tableEntries[i].frameWindow);
    }
    destroyAndForget(&backgroundWindow);
    destroyAndForget(&nameLabel);
    destroyAndForget(&okButton);
    destroyAndForget(&cancelButton);
    if (destroyMain)
        destroyAndForget(&mainWindow);
    mainWindow = NULL;
}

void clearDefaultButtons(void)
{
    setButtonStyle(cancelButton, BS_PUSHBUTTON);
    setButtonStyle(okButton, BS_PUSHBUTTON);
}

void launchIfPresent(void)
{
    // Once a table is confirmed the run is ending: input still queued, or sent to the hidden
    // window while the shell waits for its caller to go, starts nothing else.
    if (confirmedTable.table != NULL)
        return;
    // Input queued before the CD prompt opens is handled in the prompt's own message loop and
    // can change the selection: the table confirmed is the one that was checked.
    TableEntry *chosen = currentSelection;
    if (!checkTablePresent(chosen, confirmedTable.startPath))
        return;
    confirmedTable.table = chosen;
    endShellRun();
}

void chooseSelectedTable(void)
{
    if (currentSelection != NULL)
        launchIfPresent();
}

int shellTakesInput(void)
{
    return mainWindow != NULL && IsWindowVisible(mainWindow) && IsWindowEnabled(mainWindow);
}

void endShellRun(void)
{
    PostMessageA(mainWindow, WM_QUIT, 0, 0);
}
