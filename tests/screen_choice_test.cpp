#include <gtest/gtest.h>

#include "movie/logo_movie.h"
#include "shell/names.h"
#include "tests/support/cdrom.h"
#include "tests/support/dialogs.h"
#include "tests/support/input.h"
#include "tests/support/process.h"
#include "tests/support/registry_sandbox.h"
#include "tests/support/screen_dpi.h"
#include "tests/support/shell_session.h"
#include "tests/support/shell_window.h"

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

// The shell on the monitor the player chooses, in a Wine session of its own with two monitors
// (tests/two_monitors.sh): the primary 800 by 600 and a second one 1280 by 1024, both at the
// origin, told apart by their size.

namespace {

const DWORD runTimeoutMs = 20000;
const DWORD waitMs = 10000;
const char second[] = "\\\\.\\DISPLAY2";
const RECT primaryArea = {0, 0, 800, 600};
const RECT secondArea = {0, 0, 1280, 1024};

// No choice, where the primary monitor is taken, or the second monitor chosen.
struct Choice {
    const char *choice;
    RECT area;
};
const Choice primaryOrSecond[] = {{"", primaryArea}, {second, secondArea}};

class ScreenChoice : public ShellSession {
protected:
    ConsoleRun cat(const std::string &arguments)
    {
        ConsoleRun run;
        EXPECT_TRUE(runConsoleProgram("\"" + buildDirectory() + "pinballcat.exe\" " + arguments,
                                      runTimeoutMs, &run));
        return run;
    }

    std::string storedScreen()
    {
        std::string device;
        return getRegString("", "Screen", &device) ? device : "(none)";
    }

    // The player's choice, or none.
    void choose(const std::string &device)
    {
        if (device.empty())
            RegDeleteKeyValueA(HKEY_CURRENT_USER, shellSettingsKey, "Screen");
        else
            setRegString("", "Screen", device);
    }
};

std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool has(const std::string &line, const std::string &part)
{
    return line.find(part) != std::string::npos;
}

// `window` stands centred on `area`, to a pixel.
::testing::AssertionResult centredOn(HWND window, const RECT &area)
{
    RECT place;
    GetWindowRect(window, &place);
    int dx = (place.left + place.right) - (area.left + area.right);
    int dy = (place.top + place.bottom) - (area.top + area.bottom);
    if (dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at " << place.left << ", " << place.top << " - " << place.right
                                         << ", " << place.bottom << ", not centred on " << area.right
                                         << " by " << area.bottom;
}

// The list names each monitor by its number, device name, size, place and DPI, with the primary
// and the chosen one marked; a choice is stored by device name, and a number that names no
// monitor is refused with nothing stored.
TEST_F(ScreenChoice, PinballcatListsChoosesAndRefuses)
{
    ConsoleRun run = cat("screen");
    ASSERT_EQ(run.status, 0u) << run.errors;
    std::vector<std::string> lines = linesOf(run.output);
    ASSERT_EQ(lines.size(), 3u) << run.output;
    EXPECT_TRUE(has(lines[0], "1  \\\\.\\DISPLAY1") && has(lines[0], "800 x 600 at 0, 0") &&
                has(lines[0], "96 dpi") && has(lines[0], "primary")) << lines[0];
    EXPECT_TRUE(has(lines[1], "2  \\\\.\\DISPLAY2") && has(lines[1], "1280 x 1024 at 0, 0") &&
                !has(lines[1], "primary") && !has(lines[1], "chosen")) << lines[1];
    EXPECT_TRUE(has(lines[2], "primary monitor")) << lines[2];

    run = cat("screen 2");
    EXPECT_EQ(run.status, 0u) << run.errors;
    EXPECT_EQ(storedScreen(), second);
    run = cat("screen");
    lines = linesOf(run.output);
    ASSERT_EQ(lines.size(), 2u) << run.output;
    EXPECT_TRUE(has(lines[1], "DISPLAY2") && has(lines[1], "chosen")) << lines[1];
    EXPECT_FALSE(has(lines[0], "chosen")) << lines[0];

    for (const char *wrong : {"3", "0", "-1", "two", "2 1"}) {
        SCOPED_TRACE(wrong);
        run = cat(std::string("screen ") + wrong);
        EXPECT_EQ(run.status, 2u);
        EXPECT_TRUE(has(run.errors, "screen")) << run.errors;
        EXPECT_EQ(storedScreen(), second);
    }

    run = cat("screen primary");
    EXPECT_EQ(run.status, 0u) << run.errors;
    EXPECT_EQ(storedScreen(), "(none)");
}

// A chosen monitor that is gone is shown as not connected, and still stored.
TEST_F(ScreenChoice, PinballcatShowsAChoiceThatIsNotConnected)
{
    choose("\\\\.\\DISPLAY9");
    ConsoleRun run = cat("screen");
    ASSERT_EQ(run.status, 0u) << run.errors;
    EXPECT_TRUE(has(run.output, "\\\\.\\DISPLAY9") && has(run.output, "not connected")) << run.output;
    EXPECT_FALSE(has(run.output, "  chosen\n")) << run.output;
}

// The window stands centred on the chosen monitor, at the scale of that monitor's DPI and size:
// at 192 dpi the second monitor holds scale 2, the primary only 1. A monitor that is gone, or
// no choice, leaves it on the primary. The movie comes first each time: the window follows it.
TEST_F(ScreenChoice, WindowCentredOnTheChosenMonitorAtItsScale)
{
    addTable("Comet Run", "C:\\Tables\\comet.exe", 1);
    struct Case {
        const char *choice;
        DWORD dpi;
        RECT area;
        int scale;
    } cases[] = {
        {"", 192, primaryArea, 1},
        {second, 192, secondArea, 2},
        {second, 96, secondArea, 1},
        {"\\\\.\\display2", 96, secondArea, 1},
        {"\\\\.\\DISPLAY9", 192, primaryArea, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("choice ") + c.choice + " at " + std::to_string(c.dpi));
        choose(c.choice);
        {
            ScreenDpi dpi(c.dpi);
            ASSERT_TRUE(startShell());
        }
        RECT client;
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, 582 * c.scale);
        EXPECT_TRUE(centredOn(window, c.area));
        endShell();
    }
}

// The movie's black window covers the chosen monitor, the movie at its centre; without a
// choice it covers the desktop, the primary monitor.
TEST_F(ScreenChoice, MovieOnTheChosenMonitor)
{
    for (const Choice &c : primaryOrSecond) {
        SCOPED_TRACE(std::string("choice ") + c.choice);
        choose(c.choice);
        shell.reset(new ChildProcess);
        ASSERT_TRUE(shell->start(shellCommand("")));
        HWND backdrop = waitForWindow(movieClassName, shell->id(), waitMs);
        ASSERT_NE(backdrop, (HWND)NULL) << "no movie";
        HWND playback = NULL;
        ASSERT_TRUE(waitUntil([&] { return (playback = GetWindow(backdrop, GW_CHILD)) != NULL; }, waitMs));
        RECT black;
        GetWindowRect(backdrop, &black);
        EXPECT_TRUE(EqualRect(&black, &c.area))
            << black.left << ", " << black.top << " - " << black.right << ", " << black.bottom;
        EXPECT_TRUE(centredOn(playback, c.area));
        window = waitForShellWindow(shell->id(), waitMs);
        ASSERT_NE(window, (HWND)NULL);
        EXPECT_TRUE(centredOn(window, c.area));
        endShell();
    }
}

// The shell's boxes stand centred on the chosen monitor: the CD prompt, and the box about
// wrong words on the command line, which comes before any window. Without a choice Windows
// places them on the primary monitor.
TEST_F(ScreenChoice, BoxesOnTheChosenMonitor)
{
    emptyDisc('E');
    addTable("On Disc", "E:\\ONDISC\\table.exe", 1);
    for (const Choice &c : primaryOrSecond) {
        SCOPED_TRACE(std::string("choice ") + c.choice);
        choose(c.choice);
        ASSERT_TRUE(startShell("select=2 confirm=80"));
        ASSERT_TRUE(bringToFront(window, waitMs));
        ASSERT_TRUE(doubleClickWindow(pictureIn(frames()[0])));
        MessageBoxContent prompt;
        ASSERT_TRUE(waitForMessageBox(shell->id(), waitMs, &prompt));
        EXPECT_TRUE(has(prompt.text, "Insert CD")) << prompt.text;
        EXPECT_TRUE(centredOn(prompt.window, c.area));
        answerMessageBox(prompt, "Cancel");
        endShell();

        shell.reset(new ChildProcess);
        ASSERT_TRUE(shell->start(shellCommand("select=2 confirm=128")));
        MessageBoxContent refusal;
        ASSERT_TRUE(waitForMessageBox(shell->id(), waitMs, &refusal));
        EXPECT_TRUE(has(refusal.text, "Unrecognized parameters")) << refusal.text;
        EXPECT_TRUE(centredOn(refusal.window, c.area));
        answerMessageBox(refusal, "OK");
        DWORD status = 1;
        EXPECT_TRUE(waitForEnd(&status));
    }
}

} // namespace
