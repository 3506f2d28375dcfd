/*
 * Drives the shell with keyboard and mouse input sent through SendInput, and waits on conditions
 * by polling. A mouse press first waits until the window under the point is the intended one, so
 * no other window takes the click. bringToFront reads this thread's messages while it holds a
 * window in the foreground.
 */
#include "tests/support/input.h"

namespace {

void sendKey(WORD key, DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = (WORD)MapVirtualKeyA(key, MAPVK_VK_TO_VSC);
    input.ki.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

// Every event carries the position, so that none lands where the pointer was before.
void sendButtonAt(POINT at, DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    // Absolute positions run 0..65535 across the screen: x 511 on a screen 1024 wide gives
    // MulDiv(511, 65535, 1023) = 32735.
    input.mi.dx = MulDiv(at.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(at.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
    SendInput(1, &input, sizeof input);
}

POINT centreOf(HWND window)
{
    RECT area;
    GetWindowRect(window, &area);
    return POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
}

void clickAt(POINT at)
{
    sendButtonAt(at, MOUSEEVENTF_LEFTDOWN);
    sendButtonAt(at, MOUSEEVENTF_LEFTUP);
}

} // namespace

bool pressButtonAt(HWND window, POINT at, DWORD downFlag, DWORD upFlag)
{
    // If another window still covers the point after 5 seconds, nothing is sent.
    if (!waitUntil([&] { return WindowFromPoint(at) == window; }, 5000))
        return false;
    sendButtonAt(at, downFlag);
    sendButtonAt(at, upFlag);
    return true;
}

// A 50x50 visible popup at the top-left of the screen, destroyed together with the object.
OtherWindow::OtherWindow()
    : window(CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, NULL, NULL,
                             NULL, NULL))
{
}

OtherWindow::~OtherWindow()
{
    if (window != NULL)
        DestroyWindow(window);
}

bool bringToFront(HWND window, DWORD timeoutMs)
{
    // Wine hears from the X server that a window of this process lost the focus only when this
    // thread reads its messages, and then hands the foreground to the desktop: the messages are
    // read here, and the window must stay in front for a while.
    const DWORD steadyMs = 100;
    DWORD start = GetTickCount(), inFrontSince = 0;
    bool inFront = false;
    // The window must stay in the foreground across checks for 100 ms. Losing it resets the count
    // and asks for the foreground again.
    while (GetTickCount() - start <= timeoutMs) {
        MSG message;
        while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        if (GetForegroundWindow() != window) {
            SetForegroundWindow(window);
            inFront = false;
        } else if (!inFront) {
            inFront = true;
            inFrontSince = GetTickCount();
        } else if (GetTickCount() - inFrontSince >= steadyMs) {
            return true;
        }
        Sleep(5);
    }
    return false;
}

void pressKey(WORD key, WORD modifier)
{
    // The modifier goes down before the key and up after it, as when Ctrl or Shift is held.
    if (modifier)
        sendKey(modifier, 0);
    sendKey(key, 0);
    sendKey(key, KEYEVENTF_KEYUP);
    if (modifier)
        sendKey(modifier, KEYEVENTF_KEYUP);
}

// The key stays down until releaseKey is called with the same key.
void holdKey(WORD key)
{
    sendKey(key, 0);
}

void releaseKey(WORD key)
{
    sendKey(key, KEYEVENTF_KEYUP);
}

bool clickWindow(HWND window)
{
    return pressButtonAt(window, centreOf(window), MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
}

bool doubleClickWindow(HWND window)
{
    POINT at = centreOf(window);
    // Both clicks go out only once the point is over the window, with no pause between them.
    if (!waitUntil([&] { return WindowFromPoint(at) == window; }, 5000))
        return false;
    clickAt(at);
    clickAt(at);
    return true;
}

HWND focusOf(HWND window)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    // NULL when the thread's GUI information cannot be read.
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, NULL), &info))
        return NULL;
    return info.hwndFocus;
}

bool waitUntil(const std::function<bool()> &condition, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    // The condition is checked before the clock, so a condition that is already true returns true
    // even with a zero timeout. After that it is polled every 5 ms.
    while (!condition()) {
        if (GetTickCount() - start >= timeoutMs)
            return false;
        Sleep(5);
    }
    return true;
}
