/*
 * Fills the settings with tables for a shell run on a thread of the test process, and reads that
 * shell's controls. SetUp starts the stepped clock at 100000 with no scripted controller, and
 * TearDown ends the shell before removing the controller again.
 */
#include "tests/support/stepped_shell.h"

#include "settings/catalogue.h"
#include "tests/support/dialogs.h"
#include "tests/support/input.h"
#include "tests/support/scripted_controller.h"
#include "tests/support/shell_session.h"
#include "tests/support/stepped_clock.h"

std::string tableName(int i)
{
    return "Table " + std::to_string(i + 1);
}

void SteppedShell::SetUp()
{
    removeScriptedController();
    setSteppedClock(100000);
}

void SteppedShell::TearDown()
{
    shell.end();
    removeScriptedController();
}

std::string SteppedShell::subkeyOf(int i)
{
    return "Stepped " + std::to_string(i);
}

void SteppedShell::addTables(int count)
{
    for (int i = 0; i < count; ++i, ++tables) {
        // Each table gets a TableN value in the settings root that names its subkey, numbered on
        // from the tables already added. The number in the program path counts from 0 in each
        // call.
        setRegString("", ("Table" + std::to_string(tables)).c_str(), subkeyOf(tables));
        setRegString(subkeyOf(tables), "Table Name", tableName(tables));
        setRegString(subkeyOf(tables), "Table Exe",
                     "C:\\no such folder\\table" + std::to_string(i) + ".exe");
    }
}

::testing::AssertionResult SteppedShell::start()
{
    ::testing::AssertionResult started = shell.start();
    if (started && !bringToFront(shell.window, answerTimeoutMs))
        return ::testing::AssertionFailure() << "the shell's window did not come to the front";
    return started;
}

HWND SteppedShell::child(int i) const
{
    // The children come back in creation order: 0 the label, 1 OK, 2 Cancel, 3 the background.
    return childrenOf(shell.window)[i];
}

std::string SteppedShell::label() const
{
    return windowText(child(0));
}

HWND SteppedShell::picture(int table) const
{
    return tableEntries[table].pictureWindow;
}

void SteppedShell::idle(DWORD ms)
{
    advanceSteppedClock(ms);
    // WM_NULL does nothing itself but wakes the shell's message loop, which then reads the
    // advanced clock.
    PostMessageA(shell.window, WM_NULL, 0, 0);
}
