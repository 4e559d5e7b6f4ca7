// Facts about the message queue, timers and window lifetime.
#include "support/session.h"
#include "user/queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The window procedures append here and the tests read it. A test posts, sends or sets a timer,
// RunUntil dispatches what the queue gives, and the procedure records it. Being a global, it
// outlives each test, so what an earlier test recorded stays until it is cleared.
std::vector<MSG> g_seen;

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Creation, activation and the like are left out, so tests can count entries exactly. The time
    // and point of each entry are zero, not those of the queued message.
    if (message == WM_USER || message == WM_TIMER || message == WM_USER + 1)
        g_seen.push_back(MSG{window, message, wParam, lParam, 0, {}});
    return DefWindowProc(window, message, wParam, lParam);
}

HWND MakeWindow(HeadlessSession&, DWORD style = WS_POPUP | WS_VISIBLE)
{
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.lpszClassName = "Recorder";
    RegisterClass(&windowClass);
    return CreateWindowEx(0, "Recorder", "", style, 10, 10, 100, 100, 0, 0, 0, nullptr);
}

// Takes messages until the predicate holds for one (which is dispatched too).
template <class Done>
void RunUntil(Done done)
{
    MSG msg;
    // Ends on WM_QUIT, for which GetMessage returns zero, or after 10000 messages. Neither is
    // reported, so the caller's own expectations must show that the predicate never held.
    for (int guard = 0; guard < 10000 && GetMessage(&msg, 0, 0, 0); ++guard) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        // Asked after the dispatch, so g_seen already holds the matching message when the loop
        // stops.
        if (done(msg))
            return;
    }
}

class Messages : public ::testing::Test {
protected:
    void SetUp() override { g_seen.clear(); }
    HeadlessSession session{SessionOptions{.trace = false}};
};

TEST_F(Messages, PostedMessagesArriveInTheOrderTheyWerePosted)
{
    HWND window = MakeWindow(session);
    for (WPARAM i = 0; i < 5; ++i)
        PostMessage(window, WM_USER, i, 0);
    // Posted last as an end mark; it is recorded too, hence six entries for five numbered
    // messages.
    PostMessage(window, WM_USER + 1, 0, 0);
    RunUntil([](const MSG& m) { return m.message == WM_USER + 1; });
    ASSERT_EQ(g_seen.size(), 6u);
    for (WPARAM i = 0; i < 5; ++i)
        EXPECT_EQ(g_seen[i].wParam, i);
}

TEST_F(Messages, PostingToAWindowThatDoesNotExistFails)
{
    EXPECT_FALSE(PostMessage(0x7777, WM_USER, 0, 0));
}

TEST_F(Messages, QuitEndsGetMessageWithItsCode)
{
    PostQuitMessage(42);
    MSG msg;
    // GetMessage returns zero here yet still fills in msg, with the exit code in wParam.
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 42);
}

TEST_F(Messages, ALateTimerGivesOneTickAndKeepsItsSchedule)
{
    HWND window = MakeWindow(session);
    ASSERT_NE(SetTimer(window, 7, 1000, nullptr), 0);
    // The first tick comes one period after the timer was set.
    RunUntil([](const MSG& m) { return m.message == WM_TIMER; });
    EXPECT_EQ(GetTickCount(), 1000u);
    // Busy for three and a half periods: one tick, not three.
    platform::Backend().play(mmsystem::PcmSound{1, 1000, 8, 1, std::span<const std::uint8_t>(
                                                                  std::vector<std::uint8_t>(3500).data(), 3500)});
    g_seen.clear();
    RunUntil([](const MSG& m) { return m.message == WM_TIMER; });
    // The sound holds the program for 3500 ms from 1000, to 4500. The ticks due at 2000, 3000 and
    // 4000 become one, delivered at once.
    EXPECT_EQ(GetTickCount(), 4500u);
    RunUntil([](const MSG& m) { return m.message == WM_TIMER; });
    // 5000 and not 5500: the next tick keeps to multiples of the period and is not counted from
    // the late one.
    EXPECT_EQ(GetTickCount(), 5000u);
    EXPECT_EQ(g_seen.size(), 2u);
    EXPECT_TRUE(KillTimer(window, 7));
    EXPECT_FALSE(KillTimer(window, 7));
}

LRESULT PaintRecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER || message == WM_TIMER || message == WM_PAINT)
        g_seen.push_back(MSG{window, message, wParam, lParam, 0, {}});
    // DefWindowProc validates the window on WM_PAINT. Otherwise it would still need painting, and
    // WM_PAINT would keep coming ahead of the timer.
    return DefWindowProc(window, message, wParam, lParam);
}

// GetMessage takes posted messages first, then painting, and timers last, so
// that a window that is busy still shows what it drew before the next tick.
TEST_F(Messages, PaintComesBeforeADueTimer)
{
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = PaintRecordingProc;
    windowClass.lpszClassName = "PaintRecorder";
    RegisterClass(&windowClass);
    HWND window = CreateWindowEx(0, "PaintRecorder", "", WS_POPUP | WS_VISIBLE, 10, 10, 100, 100, 0, 0, 0, nullptr);
    // Works off the painting that creation asks for, so the WM_PAINT recorded later is the one
    // InvalidateRect causes.
    session.pump();
    ASSERT_NE(SetTimer(window, 3, 100, nullptr), 0);
    // Busy past the timer's time: the tick is due before the window needs painting.
    platform::Backend().play(mmsystem::PcmSound{1, 1000, 8, 1, std::span<const std::uint8_t>(
                                                                  std::vector<std::uint8_t>(300).data(), 300)});
    InvalidateRect(window, nullptr, TRUE);
    // The tick came due first, then the painting, and this message is last; the expected order is
    // exactly the reverse, so arrival order cannot pass for priority.
    PostMessage(window, WM_USER, 0, 0);
    g_seen.clear();
    RunUntil([](const MSG& m) { return m.message == WM_TIMER; });
    std::vector<UINT> order;
    for (const MSG& m : g_seen)
        order.push_back(m.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_PAINT, WM_TIMER}));
    KillTimer(window, 3);
}

TEST_F(Messages, SendMessageCallsTheProcedureAtOnce)
{
    HWND window = MakeWindow(session);
    SendMessage(window, WM_USER, 9, 0);
    // No message loop has run, so the entry can only come from a direct call.
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].wParam, 9);
}

TEST_F(Messages, CreationHandlesTheCreateMessageAndDestructionLeaksNothing)
{
    LiveObjects before = session.live();
    HWND window = MakeWindow(session);
    SetTimer(window, 1, 100, nullptr);
    HDC dc = GetDC(window);
    ASSERT_NE(dc, 0);
    LiveObjects during = session.live();
    EXPECT_EQ(during.windows, before.windows + 1);
    EXPECT_EQ(during.timers, before.timers + 1);
    EXPECT_EQ(during.deviceContexts, before.deviceContexts + 1);
    // The timer is not killed nor the device context released first: destroying the window must
    // free both for the counts to match again.
    DestroyWindow(window);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(session.live(), before);
}

TEST_F(Messages, TheCursorIsHeldOnTheScreen)
{
    // Each axis is held by itself to 0..639 and 0..479: (640, 100) becomes (639, 100), with y
    // untouched.
    struct Case {
        int x, y, heldX, heldY;
    } cases[] = {{10, 10, 10, 10}, {640, 100, 639, 100}, {100, 480, 100, 479}, {-5, -5, 0, 0}, {9999, 9999, 639, 479}};
    for (const Case& c : cases) {
        SetCursorPos(c.x, c.y);
        POINT p;
        GetCursorPos(&p);
        EXPECT_EQ(p.x, c.heldX) << c.x;
        EXPECT_EQ(p.y, c.heldY) << c.y;
    }
}

TEST_F(Messages, RegisteredMessagesAreSharedByName)
{
    UINT first = RegisterWindowMessage("ScreenSaver.Pockmark");
    // Registered messages start at 0xC000, above the WM_USER and WM_APP ranges, so they cannot
    // collide with a program's own numbers.
    EXPECT_GE(first, 0xC000);
    // Names are matched without regard to case.
    EXPECT_EQ(RegisterWindowMessage("screensaver.pockmark"), first);
    EXPECT_NE(RegisterWindowMessage("Another"), first);
    EXPECT_EQ(RegisterWindowMessage(""), 0);
}

}  // namespace
