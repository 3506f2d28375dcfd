#include "ui/screen_box.h"

#include "ui/shell_boxes.h"
#include "ui/shell_monitor.h"

namespace {

/* Where the box of this thread goes, and the box once placed: a box the player moved and
   comes back to stays where it is. */
RECT boxArea;
HWND placedBox = NULL;
HHOOK boxHook = NULL;

/* A box without an owner is placed by Windows on the primary monitor before it is first
   activated: it is moved then, before it is seen. */
LRESULT CALLBACK placeBox(int code, WPARAM wParam, LPARAM lParam)
{
    HWND box = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_ACTIVATE && box != placedBox && isMessageBox(box)) {
        placedBox = box;
        RECT size;
        GetWindowRect(box, &size);
        int width = size.right - size.left, height = size.bottom - size.top;
        SetWindowPos(box, NULL, (boxArea.left + boxArea.right - width) / 2,
                     (boxArea.top + boxArea.bottom - height) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return CallNextHookEx(boxHook, code, wParam, lParam);
}

} // namespace

int showScreenBox(const char *text, const char *caption, UINT flags)
{
    if (!monitorAreas(chosenMonitor(), NULL, &boxArea))
        return MessageBoxA(NULL, text, caption, flags);
    placedBox = NULL;
    boxHook = SetWindowsHookExA(WH_CBT, placeBox, NULL, GetCurrentThreadId());
    int answer = MessageBoxA(NULL, text, caption, flags);
    if (boxHook != NULL)
        UnhookWindowsHookEx(boxHook);
    boxHook = NULL;
    return answer;
}
