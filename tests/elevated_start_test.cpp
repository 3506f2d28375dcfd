#include <gtest/gtest.h>

#include "settings/catalogue.h"
#include "shell/globals.h"
#include "shell/table_launch.h"
#include "tests/support/dialogs.h"
#include "tests/support/input.h"
#include "tests/support/process.h"
#include "tests/support/registry_sandbox.h"
#include "tests/support/rights_start.h"
#include "tests/support/shell_session.h"
#include "tests/support/shell_thread.h"
#include "tests/support/table_program.h"
#include "ui/shell_state.h"

#include <string>
#include <vector>

namespace {

const DWORD logTimeoutMs = 10000;

std::string currentFolder()
{
    char folder[MAX_PATH];
    GetCurrentDirectoryA(sizeof folder, folder);
    return folder;
}

// The start and show lines that a table program logged, once it logged both.
std::vector<std::string> startLines(const std::string &log)
{
    std::string start, show;
    EXPECT_TRUE(waitForTableLogLine(log, "start ", logTimeoutMs, &start));
    EXPECT_TRUE(waitForTableLogLine(log, "show ", logTimeoutMs, &show));
    return {start, show};
}

class RightsStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        appInstance = GetModuleHandleA(NULL);
        resetStarts();
    }
    void TearDown() override { resetStarts(); }
};

// A table whose start fails for want of administrator rights is started again through the
// system's shell, which asks the player: the same program, command line, working folder and
// window state as WinExec's start, with no box. The table program's own log shows the same
// lines as after a start that WinExec made.
TEST_F(RightsStart, TableThatNeedsRightsIsStartedAgainAskingThePlayer)
{
    const std::string exe = copyTableProgram("rights table.exe");
    const std::string log = freshTableLogPath("rights_table");
    ScopedEnvironment logFile("PINBALL_TABLE_LOG", log);
    BoxAnswerer answerer({});
    ASSERT_EQ(runTable(exe.c_str()), tableStarted);
    std::vector<std::string> plain = startLines(log);
    EXPECT_TRUE(endStartedTableProgram(logTimeoutMs));
    EXPECT_TRUE(askingStarts().empty()) << "a table that starts is started as before";
    EXPECT_EQ(winExecStarts(), 1);

    DeleteFileA(log.c_str());
    failNextStartForRights();
    ASSERT_EQ(runTable(exe.c_str()), tableStarted);
    std::vector<AskingStart> asked = askingStarts();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].verb, "runas");
    EXPECT_EQ(asked[0].file, exe);
    EXPECT_EQ(asked[0].parameters, "-nomovie");
    EXPECT_EQ(asked[0].directory, currentFolder());
    EXPECT_EQ(asked[0].show, SW_SHOW);
    EXPECT_TRUE(asked[0].ownerInFront) << "the prompt's owner is a window in front";
    EXPECT_FALSE(IsWindow(asked[0].owner)) << "and it is gone once the prompt was answered";
    EXPECT_EQ(startLines(log), plain) << "started for real, as WinExec started it";
    EXPECT_TRUE(endStartedTableProgram(logTimeoutMs));
    EXPECT_EQ(winExecStarts(), 2);
    EXPECT_TRUE(answerer.finish().empty()) << "nothing is said of a start that worked";
}

// Declined by the player: nothing starts and nothing is said. Any other failure of the asking
// start is told with its own reason, not with WinExec's number.
TEST_F(RightsStart, DeclineSaysNothingAndOtherFailuresTellTheirReason)
{
    const std::string exe = copyTableProgram("rights_declined.exe");
    const std::string log = freshTableLogPath("rights_declined");
    ScopedEnvironment logFile("PINBALL_TABLE_LOG", log);
    struct Case {
        const char *what;
        std::string path;
        DWORD answer;
        TableStart start;
        std::vector<std::string> boxes;
    } cases[] = {
        {"declined", exe, ERROR_CANCELLED, tableStartDeclined, {}},
        {"refused", exe, ERROR_ACCESS_DENIED, tableNotStarted,
         {"Unable to run the pinball table (error #5)"}},
        {"gone by the second start", "C:\\no such folder\\rights.exe", 0, tableNotStarted,
         {"Unable to find the pinball table: C:\\no such folder\\rights.exe"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        resetStarts();
        failNextStartForRights();
        answerAskingStarts(c.answer);
        BoxAnswerer answerer({"OK"});
        EXPECT_EQ(runTable(c.path.c_str()), c.start);
        std::vector<std::string> texts;
        for (const MessageBoxContent &box : answerer.finish()) {
            EXPECT_EQ(box.caption, "Error:");
            texts.push_back(box.text);
        }
        EXPECT_EQ(texts, c.boxes);
        EXPECT_EQ(askingStarts().size(), 1u);
    }
    EXPECT_TRUE(tableLogLines(log).empty()) << "no table program started";
}

// WinExec's other failures are told as before, and nothing is started again.
TEST_F(RightsStart, OtherFailuresOfTheFirstStartAskNothing)
{
    const std::string notAProgram = freshTableLogPath("not a program") + ".exe";
    HANDLE file = CreateFileA(notAProgram.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, "text", 4, &written, NULL);
    CloseHandle(file);
    BoxAnswerer answerer({"OK"});
    EXPECT_EQ(runTable(notAProgram.c_str()), tableNotStarted);
    const std::vector<MessageBoxContent> &boxes = answerer.finish();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Unable to run the pinball table (error #11)");
    EXPECT_TRUE(askingStarts().empty());
    DeleteFileA(notAProgram.c_str());
}

// In the window: the player who declines is back in the window as they left it, the table
// still selected; choosing again then starts it, and the run ends as after any start.
class RightsStartFromWindow : public RightsStart {
protected:
    RegistrySandbox sandbox;
    ShellThread shell;

    void addTable(int n, const std::string &exe)
    {
        std::string subkey = "Rights " + std::to_string(n);
        setRegString("", ("Table" + std::to_string(n)).c_str(), subkey);
        setRegString(subkey, "Table Name", subkey);
        setRegString(subkey, "Table Exe", exe);
        setRegDword(subkey, "Table Id", (DWORD)(n + 1));
    }
    // A table whose program is missing, and the table program copied to `fileName` (id 2,
    // subkey "Rights 1"); its path.
    std::string addTablesCopying(const std::string &fileName)
    {
        addTable(0, "C:\\no such folder\\first.exe");
        std::string exe = copyTableProgram(fileName);
        addTable(1, exe);
        return exe;
    }
    bool shown() const { return IsWindowVisible(shell.window) != FALSE; }
    std::string label() const { return windowText(childrenOf(shell.window)[0]); }
};

TEST_F(RightsStartFromWindow, DeclinedGoesBackToTheWindowAndAgainStarts)
{
    const std::string exe = addTablesCopying("rights window.exe");
    const std::string log = freshTableLogPath("rights_window");
    ScopedEnvironment logFile("PINBALL_TABLE_LOG", log);
    ASSERT_TRUE(shell.start());
    ASSERT_TRUE(bringToFront(shell.window, 5000));
    failNextStartForRights();
    answerAskingStarts(ERROR_CANCELLED);
    ASSERT_TRUE(doubleClickWindow(tableEntries[1].pictureWindow));
    ASSERT_TRUE(waitUntil([&] { return askingStarts().size() == 1; }, logTimeoutMs));
    EXPECT_TRUE(askingStarts()[0].ownerInFront) << "the window is hidden: an owner of its own";
    ASSERT_TRUE(waitUntil([&] { return shown(); }, logTimeoutMs)) << "back to the window";
    EXPECT_FALSE(shell.ended());
    EXPECT_EQ(label(), "Rights 1") << "the table chosen is still selected";
    EXPECT_TRUE(noMessageBoxFor(GetCurrentProcessId(), 300));
    EXPECT_TRUE(tableLogLines(log).empty());

    answerAskingStarts(0);
    failNextStartForRights();
    ASSERT_TRUE(doubleClickWindow(tableEntries[1].pictureWindow));
    ASSERT_TRUE(shell.waitForEnd(logTimeoutMs));
    EXPECT_EQ(shell.exitCode, 0);
    EXPECT_EQ(askingStarts().size(), 2u);
    std::string start;
    EXPECT_TRUE(waitForTableLogLine(log, "start ", logTimeoutMs, &start));
    EXPECT_EQ(start, "start \"" + exe + "\" -nomovie");
    EXPECT_TRUE(endStartedTableProgram(logTimeoutMs));
}

// "restart" closes the caller at once. A player who then declines to let the table played last
// run has the window, with the caller's table preselected; choosing that table starts it, since
// its program is gone.
TEST_F(RightsStartFromWindow, DeclinedInRestartModeLeavesTheWindowWhereTheCallersTableStarts)
{
    const std::string exe = addTablesCopying("rights restart.exe");
    const std::string log = freshTableLogPath("rights_restart");
    ScopedEnvironment logFile("PINBALL_TABLE_LOG", log);
    setRegString("", "Last Table Played", "Rights 1");
    TableProgram caller;
    ASSERT_TRUE(caller.start(copyTableProgram("rights caller.exe"), "",
                             freshTableLogPath("rights_caller")));
    failNextStartForRights();
    answerAskingStarts(ERROR_CANCELLED);
    ASSERT_TRUE(shell.start(callerWords(caller.window) + " tid=2 restart"))
        << "declined, the run goes on in the window";
    EXPECT_TRUE(caller.process.waitForExit(logTimeoutMs, nullptr)) << "the caller was closed";
    ASSERT_EQ(askingStarts().size(), 1u);
    EXPECT_TRUE(askingStarts()[0].ownerInFront) << "restart mode has no window: one of its own";
    EXPECT_TRUE(waitUntil([&] { return label() == "Rights 1"; }, logTimeoutMs))
        << "the caller's table is preselected, \"" << label() << "\" is";
    EXPECT_TRUE(tableLogLines(log).empty());

    answerAskingStarts(0);
    ASSERT_TRUE(bringToFront(shell.window, 5000));
    ASSERT_TRUE(doubleClickWindow(tableEntries[1].pictureWindow));
    ASSERT_TRUE(shell.waitForEnd(logTimeoutMs));
    EXPECT_EQ(shell.exitCode, 0);
    std::string start;
    EXPECT_TRUE(waitForTableLogLine(log, "start ", logTimeoutMs, &start))
        << "the caller's own table was not started";
    EXPECT_EQ(start, "start \"" + exe + "\" -nomovie");
    EXPECT_TRUE(endStartedTableProgram(logTimeoutMs));
}

// pinballcat check names the tables that will ask: by their manifest (also one that asks for
// the highest rights the player has, a level in a comment not counting), or by the player's "run
// as administrator"; the others not. It says that such a table takes no message from a shell
// without those rights.
TEST(RightsCheck, CheckNamesTheTablesThatWillAsk)
{
    RegistrySandbox sandbox;
    const std::string manifest =
        copyTableProgram("asks_rights.exe", testDirectory() + "tableprog_asks_rights.exe");
    const std::string layered = copyTableProgram("run_as_admin.exe");
    const std::string highest =
        copyTableProgram("asks_highest.exe", testDirectory() + "tableprog_asks_highest.exe");
    const std::string plain = copyTableProgram("plain_rights.exe");
    const char layersKey[] = "Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers";
    const std::string layers = "~ RUNASADMIN 256COLOR";
    ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, layersKey, layered.c_str(), REG_SZ, layers.c_str(),
                              (DWORD)layers.size() + 1),
              ERROR_SUCCESS);
    const std::string exes[] = {manifest, layered, highest, plain};
    for (int i = 0; i < 4; ++i) {
        std::string subkey = "Checked " + std::to_string(i);
        setRegString("", ("Table" + std::to_string(i)).c_str(), subkey);
        setRegString(subkey, "Table Name", subkey);
        setRegString(subkey, "Table Exe", exes[i]);
    }
    ConsoleRun run;
    ASSERT_TRUE(runConsoleProgram("\"" + buildDirectory() + "pinballcat.exe\" check", 20000, &run));
    RegDeleteKeyValueA(HKEY_CURRENT_USER, layersKey, layered.c_str());
    EXPECT_EQ(run.status, 0u) << run.output;
    const std::string asks = " to allow it at every start; with those rights it takes no message "
                             "from a shell that runs without them (tableMessage, WM_QUIT) unless "
                             "it allows them with ChangeWindowMessageFilterEx;";
    const std::string lines[] = {
        "ok    Table0 Checked 0: executable found; needs administrator rights (its manifest "
        "asks for them): Windows asks the player" + asks,
        "ok    Table1 Checked 1: executable found; needs administrator rights (RUNASADMIN is "
        "among its compatibility settings): Windows asks the player" + asks,
        "ok    Table2 Checked 2: executable found; needs administrator rights when the player is "
        "an administrator (its manifest asks for the highest rights the player has): Windows "
        "asks such a player" + asks,
        "ok    Table3 Checked 3: executable found;",
    };
    for (const std::string &line : lines)
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
}

}
