/*
 * Lists the monitors with their size, position and DPI, marks the primary one and the one the
 * shell is set to appear on, and stores or clears the player's choice of monitor in the settings.
 * Numbers are 1-based positions in a listing that is made afresh on each call, while the stored
 * choice is the monitor's device name. With no stored choice, or a stored device that no listed
 * monitor matches, the output says the shell appears on the primary monitor.
 */
#include "tools/pinballcat/screen_command.h"

#include "settings/settings_store.h"
#include "tools/pinballcat/console.h"
#include "ui/monitor_dpi.h"
#include "ui/shell_monitor.h"
#include "ui/window_scale.h"

#include <stdio.h>
#include <string.h>

namespace {

// Screen numbers are read with at most two digits.
const int mostDigits = 2;

/* The DPI the shell's window gets there; the system's where Windows cannot tell. */
int dpiThere(HMONITOR monitor)
{
    int dpi = dpiOfMonitor(monitor);
    return dpi > 0 ? dpi : systemDpi();
}

int showScreens()
{
    // listMonitors fills at most mostMonitors entries and returns how many it filled.
    MonitorEntry monitors[mostMonitors];
    int count = listMonitors(monitors, mostMonitors);
    char chosen[CCHDEVICENAME];
    // chosen is meaningful only when a stored choice was read; hasChoice guards every use of it.
    bool hasChoice = readChosenScreen(chosen) != 0, connected = false;
    for (int i = 0; i < count; ++i) {
        const MonitorEntry &m = monitors[i];
        // Device names are matched without regard to case.
        bool isChosen = hasChoice && lstrcmpiA(m.device, chosen) == 0;
        // Remembers whether the stored device matched any listed monitor, for the line after the
        // loop.
        connected = connected || isChosen;
        // The width comes from the monitor's area: an area from (1920, 0) to (3840, 1080) prints
        // "1920 x 1080 at 1920, 0".
        printf("%d  %-14s %ld x %ld at %ld, %ld  %d dpi%s%s\n", i + 1, m.device,
               m.area.right - m.area.left, m.area.bottom - m.area.top, m.area.left, m.area.top,
               dpiThere(m.handle), m.primary ? "  primary" : "", isChosen ? "  chosen" : "");
    }
    if (!hasChoice)
        printf("the shell appears on the primary monitor\n");
    else if (!connected)
        printf("-  %-14s not connected  chosen: the shell appears on the primary monitor\n", chosen);
    return statusDone;
}

int chooseScreen(const char *word)
{
    MonitorEntry monitors[mostMonitors];
    int count = listMonitors(monitors, mostMonitors);
    int number = 0;
    // The upper bound is the current monitor count; with no monitors listed, count is 0 and every
    // number is refused.
    if (!readWholeNumber(word, mostDigits, 1, count, &number))
        return refuse("no screen \"%s\": give a number from 1 to %d (pinballcat screen lists them), "
                      "or primary", word, count);
    // The number shown and accepted is 1-based, so it indexes one below.
    const MonitorEntry &m = monitors[number - 1];
    // The device name is stored, not the number, so the choice still finds its monitor when a
    // later listing comes in another order.
    writeSettingString(NULL, chosenScreenValue, m.device);
    printf("screen %d: %s\n", number, m.device);
    return statusDone;
}

} // namespace

int screenCommand(int count, char **words)
{
    if (count == 0)
        return showScreens();
    if (count > 1)
        return refuse("screen takes one word: a number from pinballcat screen, or primary");
    // primary removes the stored value rather than writing a name, which is the same state as
    // never having chosen.
    if (strcmp(words[0], "primary") == 0) {
        deleteSetting(NULL, chosenScreenValue);
        printf("screen primary\n");
        return statusDone;
    }
    return chooseScreen(words[0]);
}
