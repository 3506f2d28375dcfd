#include <gtest/gtest.h>

#include "tests/support/monitor_dpi_stand_in.h"
#include "tests/support/registry_sandbox.h"
#include "tests/support/shell_thread.h"
#include "ui/layout.h"

#include <windows.h>

#include <string>

// The shell run in this process with the DPI functions answering as Windows does for a window
// on a monitor whose DPI is not the system's (Wine gives every window the system's).

namespace {

class WindowDpi : public ::testing::Test {
protected:
    RegistrySandbox sandbox;
    ShellThread shell;

    void SetUp() override
    {
        setRegString("", "Table0", "Comet");
        setRegString("Comet", "Table Name", "Comet Run");
    }
    void TearDown() override
    {
        shell.end();
        setStandInDpi(0);
    }
};

// Laid out before the window exists for the system's DPI (96 here), the window takes the scale
// of its own DPI once it has one, with frames as wide as Windows draws them at that DPI: the
// window 582 times the scale inside, and the frame's width on each side of it.
TEST_F(WindowDpi, TheWindowsOwnDpiDecidesOnceItExists)
{
    struct Case {
        int dpi, scale, frame;
    } cases[] = {{0, 1, 3}, {96, 1, 3}, {144, 2, 4}, {192, 2, 6}};
    for (const Case &c : cases) {
        SCOPED_TRACE("window dpi " + std::to_string(c.dpi));
        setStandInDpi(c.dpi);
        ASSERT_TRUE(shell.start());
        EXPECT_EQ(layoutScale, c.scale);
        // Wine draws a frame of 3 whatever the DPI: the outer size is what the shell asked for.
        RECT outer;
        GetWindowRect(shell.window, &outer);
        EXPECT_EQ(outer.right - outer.left, 582 * c.scale + 2 * c.frame);
        shell.end();
    }
}

} // namespace
