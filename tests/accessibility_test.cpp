#include <gtest/gtest.h>

#include "settings/catalogue.h"
#include "tests/support/dialogs.h"
#include "tests/support/input.h"
#include "tests/support/scripted_controller.h"
#include "tests/support/stepped_shell.h"
#include "ui/layout.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

// The shell as players who use a screen reader, or who cannot bear flashing, meet it. The shell
// runs in this process: Wine hands the events that a program raises only to hooks of the same
// process. Its clock moves only when the test moves it, and a scripted controller stands in.

namespace {

/* How long events still being delivered may take to arrive after the shell has acted. */
const DWORD settleMs = 200;
const DWORD defaultIdleMs = 120000;
const DWORD attractStepMs = 4000;
const ControllerReading atRest = {32767, 32767, restingHat, 0};

ControllerReading hat(DWORD pov)
{
    return {32767, 32767, pov, 0};
}

// A focus event as a screen reader gets it: the window, the object and child, and the window's
// text, by which the reader names it, read when the event came.
struct FocusEvent {
    HWND window;
    LONG object;
    LONG child;
    std::string text;
};

// Every focus event raised in this process, caught out of context by a hook on a thread of its
// own that waits for them, as a screen reader's does.
class FocusEvents {
public:
    FocusEvents()
    {
        thread = std::thread([this] { listen(); });
        waitUntil([this] { return ready.load(); }, answerTimeoutMs);
    }
    ~FocusEvents()
    {
        while (!ready)
            Sleep(1);
        PostThreadMessageA(threadId, WM_QUIT, 0, 0);
        thread.join();
        listening = nullptr;
    }
    FocusEvents(const FocusEvents &) = delete;
    FocusEvents &operator=(const FocusEvents &) = delete;

    bool hooked() const { return hook != NULL; }
    // The events so far, forgotten here.
    std::vector<FocusEvent> take()
    {
        std::lock_guard<std::mutex> lock(guard);
        std::vector<FocusEvent> taken;
        taken.swap(events);
        return taken;
    }
    bool anyOn(HWND window)
    {
        std::lock_guard<std::mutex> lock(guard);
        for (const FocusEvent &event : events)
            if (event.window == window)
                return true;
        return false;
    }

private:
    static FocusEvents *listening;
    std::thread thread;
    std::atomic<bool> ready{false};
    DWORD threadId = 0;
    HWINEVENTHOOK hook = NULL;
    std::mutex guard;
    std::vector<FocusEvent> events;

    static void CALLBACK onEvent(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD,
                                 DWORD)
    {
        FocusEvent event = {window, object, child, windowText(window)};
        std::lock_guard<std::mutex> lock(listening->guard);
        listening->events.push_back(event);
    }
    void listen()
    {
        listening = this;
        threadId = GetCurrentThreadId();
        MSG message;
        PeekMessageA(&message, NULL, 0, 0, PM_NOREMOVE);
        hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, NULL, onEvent,
                               GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
        ready = true;
        while (GetMessageA(&message, NULL, 0, 0) > 0)
            DispatchMessageA(&message);
        if (hook != NULL)
            UnhookWinEvent(hook);
    }
};

FocusEvents *FocusEvents::listening = nullptr;

std::string described(const std::vector<FocusEvent> &events)
{
    std::string text = std::to_string(events.size()) + " events:";
    for (const FocusEvent &event : events)
        text += " \"" + event.text + "\"";
    return text;
}

// Windows' "Show animations in Windows" set for the test, told to every window as the control
// panel tells it, and put back as it was at the end.
class AnimationSetting {
public:
    AnimationSetting() { SystemParametersInfoA(SPI_GETCLIENTAREAANIMATION, 0, &saved, 0); }
    ~AnimationSetting() { set(saved); }
    AnimationSetting(const AnimationSetting &) = delete;
    AnimationSetting &operator=(const AnimationSetting &) = delete;
    static bool set(BOOL on)
    {
        return SystemParametersInfoA(SPI_SETCLIENTAREAANIMATION, 0, (PVOID)(INT_PTR)on,
                                     SPIF_UPDATEINIFILE | SPIF_SENDCHANGE) != FALSE;
    }

private:
    BOOL saved = TRUE;
};

class Accessibility : public SteppedShell {
protected:
    // Moves the controller's hat and lets it rest again, each seen by the shell.
    void pushHat(DWORD pov, int selected)
    {
        setScriptedReading(hat(pov));
        waitUntil([&] { return label() == tableName(selected); }, answerTimeoutMs);
        setScriptedReading(atRest);
        LONG seen = scriptedReadings();
        waitUntil([&] { return scriptedReadings() >= seen + 2; }, answerTimeoutMs);
    }
    // The colours of the ring around the picture of `table`, as its frame holds them.
    std::set<COLORREF> ringColours(int table) const
    {
        HWND frame = tableEntries[table].frameWindow;
        RECT area;
        GetClientRect(frame, &area);
        const int ring = shellLayout.frameBorder;
        std::set<COLORREF> colours;
        HDC dc = GetDC(frame);
        for (int y = 0; y < area.bottom; y++)
            for (int x = 0; x < area.right; x++)
                if (x < ring || y < ring || x >= area.right - ring || y >= area.bottom - ring)
                    colours.insert(GetPixel(dc, x, y));
        ReleaseDC(frame, dc);
        return colours;
    }
    // One flash's time passes on the shell's clock, and the shell has had the time to flash.
    void nextFlash()
    {
        idle(25);
        Sleep(25);
    }
    // The ring of `table` shows `colours` within a while and keeps them for forty flashes' time.
    ::testing::AssertionResult steadyIn(int table, const std::set<COLORREF> &colours)
    {
        if (!waitUntil([&] { return ringColours(table) == colours; }, answerTimeoutMs))
            return ::testing::AssertionFailure() << "the ring never showed the steady colour";
        for (int sample = 0; sample < 40; sample++, nextFlash())
            if (ringColours(table) != colours)
                return ::testing::AssertionFailure() << "the ring changed at sample " << sample;
        return ::testing::AssertionSuccess();
    }
    // The ring of `table` takes at least three different looks within forty flashes' time.
    bool flashes(int table)
    {
        std::set<std::set<COLORREF>> seen;
        for (int sample = 0; sample < 40 && seen.size() < 3; sample++, nextFlash())
            seen.insert(ringColours(table));
        return seen.size() >= 3;
    }
};

// Every way of moving the selection while the pictures have the focus, and the pictures taking
// the focus, raise one focus event on the selected picture's window, named after its table.
// Moving the focus away from the pictures raises none on a picture; taking it back to them with a
// step or a click names only the table the selection lands on. (The system's own event for
// the background, raised as it takes the focus, is not looked at: Wine 8 hands it to the hook
// after the shell's, Windows raises it before it sends WM_SETFOCUS.)
TEST_F(Accessibility, ScreenReaderHearsEachTableTheSelectionMovesTo)
{
    addTables(4);
    attachScriptedController();
    FocusEvents events;
    ASSERT_TRUE(events.hooked());
    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([&] { return focusOf(shell.window) == child(2); }, answerTimeoutMs));
    struct Move {
        const char *what;
        std::function<void()> act;
        int selected;
        std::vector<int> heard; // the tables whose pictures are announced, in order
    } moves[] = {
        {"Tab onto the pictures", [] { pressKey(VK_TAB); }, 0, {0}},
        {"Right", [] { pressKey(VK_RIGHT); }, 1, {1}},
        {"Down", [] { pressKey(VK_DOWN); }, 2, {2}},
        {"Left", [] { pressKey(VK_LEFT); }, 1, {1}},
        {"Up", [] { pressKey(VK_UP); }, 0, {0}},
        {"a click on the last picture", [&] { clickWindow(picture(3)); }, 3, {3}},
        {"the left flipper", [] { pressKey(VK_LSHIFT); }, 2, {2}},
        {"the right flipper", [] { pressKey(VK_RSHIFT); }, 3, {3}},
        {"the controller's hat left", [&] { pushHat(27000, 2); }, 2, {2}},
        {"Enter, which takes the focus to OK", [] { pressKey(VK_RETURN); }, 2, {}},
        {"the controller's hat right from OK", [&] { pushHat(9000, 3); }, 3, {3}},
        {"Enter again", [] { pressKey(VK_RETURN); }, 3, {}},
        {"the left flipper from OK", [] { pressKey(VK_LSHIFT); }, 2, {2}},
        {"Enter once more", [] { pressKey(VK_RETURN); }, 2, {}},
        {"a click on the first picture from OK", [&] { clickWindow(picture(0)); }, 0, {0}},
        {"Enter for the last time", [] { pressKey(VK_RETURN); }, 0, {}},
        {"Tab twice, from OK round to the pictures",
         [] {
             pressKey(VK_TAB);
             pressKey(VK_TAB);
         },
         0, {0}},
        {"Enter before attract mode", [] { pressKey(VK_RETURN); }, 0, {}},
        {"attract mode beginning from OK", [&] { idle(defaultIdleMs); }, 1, {1}},
        {"attract mode's step", [&] { idle(attractStepMs); }, 2, {2}},
    };
    for (const Move &move : moves) {
        SCOPED_TRACE(move.what);
        HWND focused = move.heard.empty() ? okButton() : background();
        events.take();
        move.act();
        auto arrived = [&] {
            return label() == tableName(move.selected) && focusOf(shell.window) == focused;
        };
        ASSERT_TRUE(waitUntil(arrived, answerTimeoutMs))
            << "\"" << label() << "\" selected";
        if (!move.heard.empty()) {
            auto heard = [&] { return events.anyOn(picture(move.selected)); };
            EXPECT_TRUE(waitUntil(heard, answerTimeoutMs)) << "no event";
        }
        Sleep(settleMs);
        std::vector<FocusEvent> onPictures;
        for (const FocusEvent &event : events.take())
            for (int i = 0; i < tables; i++)
                if (event.window == picture(i))
                    onPictures.push_back(event);
        ASSERT_EQ(onPictures.size(), move.heard.size()) << described(onPictures);
        for (size_t i = 0; i < onPictures.size(); i++) {
            EXPECT_EQ(onPictures[i].window, picture(move.heard[i]));
            EXPECT_EQ(onPictures[i].object, OBJID_CLIENT);
            EXPECT_EQ(onPictures[i].child, CHILDID_SELF);
            EXPECT_EQ(onPictures[i].text, tableName(move.heard[i]));
        }
    }
}

// With Windows' animations off at the start the selected frame stands in one lit colour, not
// the grey of a frame whose pictures lost the focus; turned on while the shell runs it flashes,
// and turned off again it stands still again.
TEST_F(Accessibility, SteadyFrameWhileAnimationsAreOff)
{
    AnimationSetting setting;
    ASSERT_TRUE(AnimationSetting::set(FALSE));
    addTables(2);
    ASSERT_TRUE(start());
    pressKey(VK_TAB);
    auto onFirst = [&] { return focusOf(shell.window) == background() && label() == tableName(0); };
    ASSERT_TRUE(waitUntil(onFirst, answerTimeoutMs));
    const std::set<COLORREF> yellow = {RGB(255, 255, 0)}, grey = {RGB(128, 128, 128)};
    EXPECT_TRUE(steadyIn(0, yellow)) << "at the start";

    ASSERT_TRUE(AnimationSetting::set(TRUE));
    EXPECT_TRUE(flashes(0)) << "once animations are on";

    ASSERT_TRUE(AnimationSetting::set(FALSE));
    EXPECT_TRUE(steadyIn(0, yellow)) << "once animations are off again";

    pressKey(VK_RIGHT);
    ASSERT_TRUE(waitUntil([&] { return label() == tableName(1); }, answerTimeoutMs));
    EXPECT_TRUE(steadyIn(1, yellow)) << "on the next table";
    EXPECT_EQ(ringColours(0), std::set<COLORREF>{RGB(0, 0, 0)});

    pressKey(VK_RETURN);
    ASSERT_TRUE(waitUntil([&] { return focusOf(shell.window) == okButton(); }, answerTimeoutMs));
    EXPECT_TRUE(steadyIn(1, grey)) << "with the focus on OK";
}

} // namespace
