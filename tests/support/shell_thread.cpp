/*
 * Runs the shell's entry point on a thread of this process and ends it from the test thread. run
 * resets the shell's globals left by an earlier run in this process and starts the thread. start
 * also turns off the logo movie and waits for the main window. end keeps closing boxes and the
 * window until the thread reports that it finished, then joins it and turns the movie back on.
 */
#include "tests/support/shell_thread.h"

#include "settings/settings_store.h"
#include "shell/globals.h"
#include "shell/names.h"
#include "shell/startup.h"
#include "tests/support/catalogue_reset.h"
#include "tests/support/dialogs.h"
#include "tests/support/input.h"
#include "ui/shell_state.h"

namespace {
const DWORD windowTimeoutMs = 10000;
}

void ShellThread::run(const std::string &commandLine)
{
    resetCatalogue();
    callerWindow = NULL;
    preselectTableId = 0;
    currentSelection = NULL;
    confirmedTable.table = NULL;
    finished = false;
    thread = std::thread([this, commandLine] {
        exitCode = runShell(GetModuleHandleA(NULL), commandLine.c_str());
        releaseSettings();
        // This is set only after releaseSettings, so end and waitForEnd see the run as over once
        // the settings are released too.
        finished = true;
    });
}

::testing::AssertionResult ShellThread::start(const std::string &commandLine)
{
    playLogoMovie = 0;
    run(commandLine);
    window = waitForWindow(shellClassName, GetCurrentProcessId(), windowTimeoutMs);
    if (window == NULL)
        return ::testing::AssertionFailure() << "the shell showed no window";
    return ::testing::AssertionSuccess();
}

void ShellThread::end()
{
    if (!thread.joinable())
        return;
    // Each pass answers a box of this process with its last button, or else asks the main window
    // to close again, until the thread's last step sets finished.
    while (!finished) {
        MessageBoxContent box;
        if (waitForMessageBox(GetCurrentProcessId(), 0, &box) && !box.buttons.empty())
            answerMessageBox(box, box.buttons.back());
        else if (HWND shown = FindWindowA(shellClassName, NULL))
            PostMessageA(shown, WM_CLOSE, 0, 0);
        Sleep(20);
    }
    thread.join();
    playLogoMovie = 1;
}

::testing::AssertionResult ShellThread::waitForEnd(DWORD timeoutMs)
{
    if (!waitUntil([this] { return finished.load(); }, timeoutMs))
        return ::testing::AssertionFailure() << "the shell's run did not end";
    return ::testing::AssertionSuccess();
}
