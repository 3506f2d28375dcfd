#ifndef PINBALL_TEST_SCREEN_DPI_H
#define PINBALL_TEST_SCREEN_DPI_H

#include <windows.h>

// The desktop's DPI for the programs started while it lives (Wine's LogPixels); the value is
// removed again (or put back as it was) at the end.
struct ScreenDpi {
    bool had = false;
    DWORD previous = 0;
    static constexpr const char *desktopKey = "Control Panel\\Desktop";
    explicit ScreenDpi(DWORD dpi)
    {
        DWORD size = sizeof previous;
        had = RegGetValueA(HKEY_CURRENT_USER, desktopKey, "LogPixels", RRF_RT_REG_DWORD, NULL, &previous,
                           &size) == ERROR_SUCCESS;
        RegSetKeyValueA(HKEY_CURRENT_USER, desktopKey, "LogPixels", REG_DWORD, &dpi, sizeof dpi);
    }
    ~ScreenDpi()
    {
        if (had)
            RegSetKeyValueA(HKEY_CURRENT_USER, desktopKey, "LogPixels", REG_DWORD, &previous, sizeof previous);
        else
            RegDeleteKeyValueA(HKEY_CURRENT_USER, desktopKey, "LogPixels");
    }
    ScreenDpi(const ScreenDpi &) = delete;
    ScreenDpi &operator=(const ScreenDpi &) = delete;
};

#endif
