/*
 * Starts the measured programs, finds their windows and drives them with posted messages, timing
 * each step with the performance counter. startUntilVisible fills a RunningProgram whose process
 * handles and window the other calls then use, and endProgram closes those handles and clears it,
 * so a second call only returns -1. The shell's table pictures are found by walking its
 * background's frame children, which frameGeometry, startFlashing and doubleClickToStamp all rely
 * on, and startFlashing must succeed before a double-click is posted. Start latency is read from a
 * file that stamp.exe writes, polled by postToStamp.
 */
#include "bench/bench.h"

#include <psapi.h>
#include <tlhelp32.h>

// Compared in full against the class names that matchWindow reads into 64 chars, so each must be
// shorter than that.
const char shellClassName[] = "938626a0-da7e-11ce-a2a1-0040332e9761";
const char floorClassName[] = "PinballBenchFloorClass";

namespace {

// Both limits are in GetTickCount ms; startTimeoutMs also bounds the waits for input idle and for
// a stamp.
const DWORD startTimeoutMs = 20000;
const DWORD endTimeoutMs = 10000;

// Passed through the LPARAM of EnumWindows; found stays NULL when no window matches.
struct WindowSearch {
    DWORD processId;
    const char *className;
    HWND found;
};

// Returning TRUE moves on to the next top-level window; FALSE ends the enumeration at the first
// visible window of the process whose class name is exactly the one sought.
BOOL CALLBACK matchWindow(HWND window, LPARAM lParam)
{
    WindowSearch *search = (WindowSearch *)lParam;
    char className[64];
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window) ||
        !GetClassNameA(window, className, sizeof className) ||
        lstrcmpA(className, search->className) != 0)
        return TRUE;
    search->found = window;
    return FALSE;
}

HWND visibleWindowOf(DWORD processId, const char *className)
{
    WindowSearch search = {processId, className, NULL};
    EnumWindows(matchWindow, (LPARAM)&search);
    return search.found;
}

// No child is given to start after, so this is the first direct child of that class in Z order; a
// NULL text matches any title.
HWND childOfClass(HWND parent, const char *className, const char *text = NULL)
{
    return FindWindowExA(parent, NULL, className, text);
}

HWND firstPicture(HWND shellWindow)
{
    std::vector<HWND> pictures = tablePictures(shellWindow);
    return pictures.empty() ? NULL : pictures[0];
}

// Polls done every ms; the unsigned subtraction of tick counts stays right across a wrap of
// GetTickCount.
bool waitUntil(bool (*done)(const void *), const void *what, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    while (!done(what)) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(1);
    }
    return true;
}

/* The stamp of stamp.exe once it is complete; the program holds the file unshared until then. */
bool readStamp(const std::string &stampFile, LONGLONG *stamp)
{
    // Sharing mode 0 makes the open fail while stamp.exe still has the file open, so a partly
    // written stamp is never read.
    HANDLE file = CreateFileA(stampFile.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD read = 0;
    // Exactly 8 bytes are needed; a shorter file counts as not yet stamped and is polled again.
    bool ok = ReadFile(file, stamp, sizeof *stamp, &read, NULL) && read == sizeof *stamp;
    CloseHandle(file);
    return ok;
}

/* Posts `message` to `window` and gives the ms until stamp.exe stamped its first instruction. */
double postToStamp(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                   const std::string &stampExe)
{
    std::string stampFile = stampExe + ".stamp";
    // A stamp left over from an earlier run is deleted first; otherwise it would be read at once
    // and give a time near zero or below it.
    DeleteFileA(stampFile.c_str());
    // Read before the post; the stamp is a value of the same counter taken in the started program,
    // so the difference covers the post, the start and its first instruction.
    LONGLONG sent = counterNow();
    PostMessageA(window, message, wParam, lParam);
    LONGLONG stamp = 0;
    DWORD start = GetTickCount();
    while (!readStamp(stampFile, &stamp)) {
        if (GetTickCount() - start > startTimeoutMs)
            return -1;
        Sleep(1);
    }
    DeleteFileA(stampFile.c_str());
    return counterMs(stamp - sent);
}

bool isEnabled(const void *window)
{
    return IsWindowEnabled((HWND)window) != FALSE;
}

} // namespace

std::vector<HWND> tablePictures(HWND shellWindow)
{
    std::vector<HWND> pictures;
    HWND background = childOfClass(shellWindow, "PinballShellBackgroundClass");
    // Passing the previous frame to FindWindowExA walks the background's frame children in Z
    // order; a frame without a picture child is skipped, so the list can be shorter than the
    // frames.
    for (HWND frame = childOfClass(background, "PinballShellPictureFrameClass"); frame != NULL;
         frame = FindWindowExA(background, frame, "PinballShellPictureFrameClass", NULL)) {
        HWND picture = childOfClass(frame, "PinballShellPictureClass");
        if (picture != NULL)
            pictures.push_back(picture);
    }
    return pictures;
}

LONGLONG counterNow()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double counterMs(LONGLONG ticks)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    // Example: 3,000,000 ticks at a frequency of 10,000,000 give 300 ms.
    return (double)ticks * 1000.0 / (double)frequency.QuadPart;
}

double startUntilVisible(const std::string &commandLine, const char *windowClass,
                         RunningProgram *program)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    // CreateProcessA may write into its command line, so it gets a modifiable copy.
    std::string line = commandLine;
    // The clock starts before CreateProcessA, so creating the process is part of the figure.
    LONGLONG start = counterNow();
    if (!CreateProcessA(NULL, &line[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup,
                        &program->info))
        return -1;
    DWORD startTick = GetTickCount();
    while ((program->window = visibleWindowOf(program->info.dwProcessId, windowClass)) == NULL) {
        // Gives up on the timeout or when the process has already exited; the window is still NULL
        // then, so endProgram posts no WM_CLOSE and, for a live process, waits endTimeoutMs before
        // killing it.
        if (GetTickCount() - startTick > startTimeoutMs ||
            WaitForSingleObject(program->info.hProcess, 0) == WAIT_OBJECT_0) {
            endProgram(program);
            return -1;
        }
        Sleep(1);
    }
    return counterMs(counterNow() - start);
}

SIZE_T peakWorkingSet(const RunningProgram &program)
{
    // Waiting for input idle first lets the peak include everything done at start.
    WaitForInputIdle(program.info.hProcess, startTimeoutMs);
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(program.info.hProcess, &counters, sizeof counters))
        return 0;
    return counters.PeakWorkingSetSize;
}

double endProgram(RunningProgram *program)
{
    // A cleared or never-started program returns -1 without touching any handle.
    if (program->info.hProcess == NULL)
        return -1;
    LONGLONG asked = counterNow();
    if (program->window != NULL)
        PostMessageA(program->window, WM_CLOSE, 0, 0);
    double ms = -1;
    if (WaitForSingleObject(program->info.hProcess, endTimeoutMs) == WAIT_OBJECT_0) {
        ms = counterMs(counterNow() - asked);
    } else {
        // A killed program still returns -1, after its handles are closed below.
        TerminateProcess(program->info.hProcess, 1);
        WaitForSingleObject(program->info.hProcess, endTimeoutMs);
    }
    CloseHandle(program->info.hThread);
    CloseHandle(program->info.hProcess);
    *program = RunningProgram();
    return ms;
}

ULONGLONG threadTimes(DWORD processId)
{
    // The snapshot holds every thread on the system, so each is filtered by owner; threads that
    // have already exited are not in it, and a thread that cannot be opened adds nothing.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    ULONGLONG total = 0;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more;
         more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != processId)
            continue;
        HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID);
        if (thread == NULL)
            continue;
        FILETIME created, exited, kernel, user;
        if (GetThreadTimes(thread, &created, &exited, &kernel, &user)) {
            // Each FILETIME's halves are joined into one 100 ns count; kernel and user time are
            // both summed.
            total += ((ULONGLONG)kernel.dwHighDateTime << 32) + kernel.dwLowDateTime;
            total += ((ULONGLONG)user.dwHighDateTime << 32) + user.dwLowDateTime;
        }
        CloseHandle(thread);
    }
    CloseHandle(snapshot);
    return total;
}

bool frameGeometry(HWND shellWindow, int *frame, int *border)
{
    HWND picture = firstPicture(shellWindow);
    RECT frameRect, pictureRect;
    // Both rectangles are in screen coordinates: a frame from x 100 to 232 with its picture at x
    // 106 gives frame 132 and border 6.
    if (picture == NULL || !GetWindowRect(GetParent(picture), &frameRect) ||
        !GetWindowRect(picture, &pictureRect))
        return false;
    *frame = frameRect.right - frameRect.left;
    *border = pictureRect.left - frameRect.left;
    return true;
}

bool startFlashing(const RunningProgram &shell)
{
    // The shell must be reading input before any click is posted.
    WaitForInputIdle(shell.info.hProcess, startTimeoutMs);
    HWND picture = firstPicture(shell.window);
    HWND ok = childOfClass(shell.window, "BUTTON", "OK");
    if (picture == NULL || ok == NULL)
        return false;
    // A single click at (10, 10) in the picture's client area; the OK button becoming enabled is
    // taken as the sign that the selection took.
    PostMessageA(picture, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    PostMessageA(picture, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    if (!waitUntil(isEnabled, ok, startTimeoutMs))
        return false;
    GUITHREADINFO gui = {};
    gui.cbSize = sizeof gui;
    // Focus is read for the thread that CreateProcessA started, and must be the shell's background
    // child.
    return GetGUIThreadInfo(shell.info.dwThreadId, &gui) &&
           gui.hwndFocus == childOfClass(shell.window, "PinballShellBackgroundClass");
}

double doubleClickToStamp(const RunningProgram &shell, const std::string &stampExe)
{
    // The first click comes from startFlashing, so the posted message is the second half of the
    // double-click.
    if (!startFlashing(shell))
        return -1;
    return postToStamp(firstPicture(shell.window), WM_LBUTTONDBLCLK, MK_LBUTTON,
                       MAKELPARAM(10, 10), stampExe);
}

double floorExecToStamp(const RunningProgram &floor, const std::string &stampExe)
{
    // The floor must be idle so that its message loop receives the WM_APP.
    WaitForInputIdle(floor.info.hProcess, startTimeoutMs);
    return postToStamp(floor.window, WM_APP, 0, 0, stampExe);
}
