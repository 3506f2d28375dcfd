/*
 * Finds and answers the calling thread's system message boxes: class names are compared with the
 * dialog class, and a button is pressed by posting the click notification it would send.
 */
#include "ui/shell_boxes.h"

namespace {

const char messageBoxClassName[] = "#32770";

BOOL CALLBACK findOpenBox(HWND window, LPARAM found)
{
    if (!IsWindowVisible(window) || !isMessageBox(window))
        return TRUE;
    *reinterpret_cast<HWND *>(found) = window;
    return FALSE;
}

} // namespace

int isMessageBox(HWND window)
{
    // One char to spare, so a longer class name, truncated by GetClassNameA, still differs from
    // the dialog class.
    char className[sizeof messageBoxClassName + 1];
    return GetClassNameA(window, className, sizeof className) != 0 &&
           lstrcmpA(className, messageBoxClassName) == 0;
}

HWND openMessageBox(void)
{
    HWND box = NULL;
    EnumThreadWindows(GetCurrentThreadId(), findOpenBox, reinterpret_cast<LPARAM>(&box));
    return box;
}

void pressBoxButton(HWND box, int id)
{
    HWND button = GetDlgItem(box, id);
    if (button != NULL)
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)button);
}
