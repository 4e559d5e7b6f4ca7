// The saver window's dismissal rules, driven through the services table with
// recording stand-ins, and the cursor nudge on the real platform.
#include "host/dismissal.h"

#include "support/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The tests put recording functions into the Dismissal table, send messages to SaverDefaultProc
// and compare three things: the result, the service calls in order, and the state held in
// MouseOriginSet, MouseOrigin and UnlockPending. Single messages from a chosen state come first,
// then sequences that carry the state along, then input sent from inside the gate. The last group
// leaves the table alone and nudges the cursor of a headless session.
constexpr HWND Window = 0x0031;
// Distinct from Window, to show which handle each service is given.
constexpr HWND Owner = 0x0042;
// What the stand-in DefWindowProc answers, so that "default" shows in results.
constexpr LRESULT DefaultResult = 0x5A5A;

// What the stand-ins saw and what they answer.
struct Stage {
    POINT cursor{0, 0};
    std::int16_t answer = 0;            // of the unlock gate
    std::function<void()> whileAsking;  // runs inside the gate, as a prompt's loop would
    // One text per service call, in the order made; the tests compare the order too.
    std::vector<std::string> calls;
};
Stage stage;

std::string Point(int x, int y) { return std::to_string(x) + ", " + std::to_string(y); }

void FakeGetCursorPos(LPPOINT point)
{
    stage.calls.push_back("GetCursorPos");
    *point = stage.cursor;
}
void FakeSetCursorPos(int x, int y)
{
    stage.calls.push_back("SetCursorPos(" + Point(x, y) + ")");
    // Takes any position, with no screen edge. The nudge depends on this update: from (10, 10) it
    // sets (11, 11), reads that back and then sets (11, 9).
    stage.cursor = POINT{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}
HCURSOR FakeSetCursor(HCURSOR cursor)
{
    stage.calls.push_back("SetCursor(" + std::to_string(cursor) + ")");
    return 0;
}
BOOL FakePostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    stage.calls.push_back("PostMessage(" + std::to_string(window) + ", " + std::to_string(message) + ", " +
                          std::to_string(wParam) + ", " + std::to_string(lParam) + ")");
    return TRUE;
}
void FakePostQuitMessage(int code) { stage.calls.push_back("PostQuitMessage(" + std::to_string(code) + ")"); }
HWND FakeSetFocus(HWND window)
{
    stage.calls.push_back("SetFocus(" + std::to_string(window) + ")");
    return 0;
}
// lParam is left out of the record, so a wrong one would not show in these tests.
LRESULT FakeDefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    stage.calls.push_back("DefWindowProc(" + std::to_string(window) + ", " + std::to_string(message) + ", " +
                          std::to_string(wParam) + ")");
    return DefaultResult;
}
std::int16_t FakeRequestUnlock(HWND window)
{
    // Recorded before the callback runs, so a callback that clears the calls also drops this
    // entry.
    stage.calls.push_back("RequestUnlock(" + std::to_string(window) + ")");
    if (stage.whileAsking)
        stage.whileAsking();
    // Read after the callback has returned, so the callback could still change the answer.
    return stage.answer;
}

// Must give the same text as FakeDefWindowProc records, or no case that reaches the default could
// match.
std::string Def(UINT message, WPARAM wParam = 0)
{
    return "DefWindowProc(" + std::to_string(Window) + ", " + std::to_string(message) + ", " + std::to_string(wParam) +
           ")";
}
// The gate is given SaverWindow, which SetUp makes Owner, while closing and refocusing go to the
// window that received the message.
const std::string Ask = "RequestUnlock(" + std::to_string(Owner) + ")";
// 16 is WM_CLOSE. An allowed dismissal posts it and does not destroy the window on the spot.
const std::string Close = "PostMessage(" + std::to_string(Window) + ", 16, 0, 0)";
const std::string Refocus = "SetFocus(" + std::to_string(Window) + ")";
const std::string Read = "GetCursorPos";

struct DismissalState {
    WORD originSet;
    POINT origin;
    WORD pending;
};

// Compares the origin even when originSet is 0, so a case also fixes which stale position is left
// behind.
bool operator==(const DismissalState& a, const DismissalState& b)
{
    return a.originSet == b.originSet && a.origin.x == b.origin.x && a.origin.y == b.origin.y &&
           a.pending == b.pending;
}
void PrintTo(const DismissalState& s, std::ostream* out)
{
    *out << "{set " << s.originSet << ", (" << s.origin.x << ", " << s.origin.y << "), pending " << s.pending << "}";
}

DismissalState Now() { return DismissalState{MouseOriginSet, MouseOrigin, UnlockPending}; }

// Puts the stand-ins in place and the state to its start; gives the platform's
// services back afterwards.
class Dismissing : public testing::Test {
protected:
    void SetUp() override
    {
        saved_ = Dismissal;
        Dismissal = DismissalServices{FakeGetCursorPos,    FakeSetCursorPos, FakeSetCursor,     FakePostMessage,
                                      FakePostQuitMessage, FakeSetFocus,     FakeDefWindowProc, FakeRequestUnlock};
        stage = Stage{};
        SaverWindow = Owner;
        Set(DismissalState{0, {0, 0}, 0});
    }
    void TearDown() override
    {
        Dismissal = saved_;
        // Also drops a whileAsking callback, which may hold references to locals of the finished
        // test.
        stage = Stage{};
        SaverWindow = 0;
        Set(DismissalState{0, {0, 0}, 0});
    }

    static void Set(const DismissalState& s)
    {
        MouseOriginSet = s.originSet;
        MouseOrigin = s.origin;
        UnlockPending = s.pending;
    }
    // Goes straight to the window procedure, with no message queue between, so a posted WM_CLOSE
    // is recorded but not delivered. lParam is 0 throughout.
    static LRESULT Send(UINT message, WPARAM wParam = 0) { return SaverDefaultProc(Window, message, wParam, 0); }

private:
    DismissalServices saved_{};
};

// ---------------------------------------------------------------------------
// One message from a given state

struct MessageCase {
    const char* name;
    // Set directly, not reached by earlier messages, so each case stands alone.
    DismissalState before;
    POINT cursor;
    UINT message;
    WPARAM wParam;
    // 1 allows the dismissal and 0 refuses it. Many cases never reach the gate; some of those pass
    // 1, so that a wrong question would show as a close.
    std::int16_t answer;
    LRESULT result;
    std::vector<std::string> calls;
    DismissalState after;
};

void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

// Travel is the sum of the horizontal and vertical distances from the origin, and 4 is enough to
// ask. From (100, 100), the point (102, 101) gives 3 and keeps the saver; (102, 102) gives 4 and
// (99, 97) gives 1 + 3 = 4, so direction does not matter.
class OneMessage : public Dismissing, public testing::WithParamInterface<MessageCase> {};

// An attempt that reaches the gate ends in one of two ways. Allowed, it posts the close and
// UnlockPending stays 1; refused, it takes the focus back and UnlockPending returns to 0. Both
// then go on to DefWindowProc, whose result is returned.
TEST_P(OneMessage, ActsAnswersAndLeavesTheStateAsTheRulesSay)
{
    const MessageCase& c = GetParam();
    // Done after SetUp has cleared everything, so these values replace the cleared state.
    Set(c.before);
    stage.cursor = c.cursor;
    stage.answer = c.answer;
    EXPECT_EQ(Send(c.message, c.wParam), c.result);
    EXPECT_EQ(stage.calls, c.calls);
    EXPECT_EQ(Now(), c.after);
}

// No origin recorded and nothing pending: the first move or deactivation from here only records
// where the cursor is.
const DismissalState Fresh{0, {0, 0}, 0};
const DismissalState At100{1, {100, 100}, 0};
// Asking and Closing hold the same state: the gate is being asked, or has allowed.
const DismissalState Asking{1, {100, 100}, 1};
const DismissalState Closing = Asking;
// A key or button can ask the gate before an origin exists, and doing so records none.
const DismissalState AskingNoOrigin{0, {0, 0}, 1};

// D: the default result. Unless a case says otherwise the gate refuses (answer 0).
constexpr LRESULT D = DefaultResult;

// A refused move clears MouseOriginSet but leaves the old (100, 100) in MouseOrigin; a refused
// key, button or deactivation keeps both. While UnlockPending is 1, keys, buttons and moves return
// 0 without the default, though a move still reads the cursor and a button still nudges it. The
// system commands are compared with all their bits: SC_CLOSE is refused, but SC_CLOSE + 2 takes
// the default.
INSTANTIATE_TEST_SUITE_P(
    Rules, OneMessage,
    testing::Values(
        MessageCase{"DestroyEndsTheLoop", At100, {0, 0}, WM_DESTROY, 0, 0, D,
                    {"PostQuitMessage(0)", Def(WM_DESTROY)}, At100},
        MessageCase{"ActivateTakesTheDefault", Fresh, {5, 5}, WM_ACTIVATE, 1, 0, D, {Def(WM_ACTIVATE, 1)}, Fresh},
        MessageCase{"ActivateAppTakesTheDefault", Fresh, {5, 5}, WM_ACTIVATEAPP, 1, 0, D, {Def(WM_ACTIVATEAPP, 1)},
                    Fresh},
        MessageCase{"DeactivateRecordsTheOrigin", Fresh, {50, 60}, WM_ACTIVATE, 0, 0, D, {Read, Def(WM_ACTIVATE)},
                    DismissalState{1, {50, 60}, 0}},
        MessageCase{"DeactivateAppRecordsTheOrigin", Fresh, {50, 60}, WM_ACTIVATEAPP, 0, 0, D,
                    {Read, Def(WM_ACTIVATEAPP)}, DismissalState{1, {50, 60}, 0}},
        MessageCase{"DeactivateAppNearTheOriginKeeps", At100, {101, 102}, WM_ACTIVATEAPP, 0, 0, D,
                    {Read, Def(WM_ACTIVATEAPP)}, At100},
        MessageCase{"DeactivateAppFarAwayCloses", At100, {104, 100}, WM_ACTIVATEAPP, 0, 1, D,
                    {Read, Ask, Close, Def(WM_ACTIVATEAPP)}, Closing},
        MessageCase{"RefusedDeactivationKeepsTheOrigin", At100, {100, 96}, WM_ACTIVATE, 0, 0, D,
                    {Read, Ask, Refocus, Def(WM_ACTIVATE)}, At100},
        MessageCase{"SetCursorHidesIt", Fresh, {0, 0}, WM_SETCURSOR, 0, 0, D, {"SetCursor(0)", Def(WM_SETCURSOR)},
                    Fresh},
        MessageCase{"NcDeactivateIsRefused", At100, {0, 0}, WM_NCACTIVATE, 0, 0, 0, {}, At100},
        MessageCase{"NcDeactivateWhileAskingTakesTheDefault", Asking, {0, 0}, WM_NCACTIVATE, 0, 0, D,
                    {Def(WM_NCACTIVATE)}, Asking},
        MessageCase{"NcActivateTakesTheDefault", Fresh, {0, 0}, WM_NCACTIVATE, 1, 0, D, {Def(WM_NCACTIVATE, 1)},
                    Fresh},
        MessageCase{"KeyCloses", Fresh, {0, 0}, WM_KEYDOWN, 'A', 1, D, {Ask, Close, Def(WM_KEYDOWN, 'A')},
                    AskingNoOrigin},
        MessageCase{"SysKeyCloses", Fresh, {0, 0}, WM_SYSKEYDOWN, VK_F4, 1, D,
                    {Ask, Close, Def(WM_SYSKEYDOWN, VK_F4)}, AskingNoOrigin},
        MessageCase{"RefusedKeyKeepsTheOrigin", At100, {0, 0}, WM_KEYDOWN, 'A', 0, D,
                    {Ask, Refocus, Def(WM_KEYDOWN, 'A')}, At100},
        MessageCase{"RefusedKeyRecordsNoOrigin", Fresh, {0, 0}, WM_KEYDOWN, 'A', 0, D,
                    {Ask, Refocus, Def(WM_KEYDOWN, 'A')}, Fresh},
        MessageCase{"KeyWhileAskingAsksNothing", Asking, {0, 0}, WM_KEYDOWN, 'A', 1, 0, {}, Asking},
        MessageCase{"ScreenSaveCommandIsRefused", Fresh, {0, 0}, WM_SYSCOMMAND, SC_SCREENSAVE, 0, 0, {}, Fresh},
        MessageCase{"CloseCommandIsRefused", Fresh, {0, 0}, WM_SYSCOMMAND, SC_CLOSE, 0, 0, {}, Fresh},
        MessageCase{"ScreenSaveWithLowBitsTakesTheDefault", Fresh, {0, 0}, WM_SYSCOMMAND, SC_SCREENSAVE + 1, 0, D,
                    {Def(WM_SYSCOMMAND, SC_SCREENSAVE + 1)}, Fresh},
        MessageCase{"CloseWithLowBitsTakesTheDefault", Fresh, {0, 0}, WM_SYSCOMMAND, SC_CLOSE + 2, 0, D,
                    {Def(WM_SYSCOMMAND, SC_CLOSE + 2)}, Fresh},
        MessageCase{"OtherCommandTakesTheDefault", Fresh, {0, 0}, WM_SYSCOMMAND, SC_NEXTWINDOW, 0, D,
                    {Def(WM_SYSCOMMAND, SC_NEXTWINDOW)}, Fresh},
        MessageCase{"FirstMoveOnlyRecords", Fresh, {600, 400}, WM_MOUSEMOVE, 0, 1, D, {Read, Def(WM_MOUSEMOVE)},
                    DismissalState{1, {600, 400}, 0}},
        MessageCase{"DistanceThreeKeeps", At100, {102, 101}, WM_MOUSEMOVE, 0, 1, D, {Read, Def(WM_MOUSEMOVE)},
                    At100},
        MessageCase{"DistanceFourCloses", At100, {102, 102}, WM_MOUSEMOVE, 0, 1, D,
                    {Read, Ask, Close, Def(WM_MOUSEMOVE)}, Closing},
        MessageCase{"DistanceFourBackwardsCloses", At100, {99, 97}, WM_MOUSEMOVE, 0, 1, D,
                    {Read, Ask, Close, Def(WM_MOUSEMOVE)}, Closing},
        MessageCase{"RefusedMoveClearsTheOrigin", At100, {100, 104}, WM_MOUSEMOVE, 0, 0, D,
                    {Read, Ask, Refocus, Def(WM_MOUSEMOVE)}, DismissalState{0, {100, 100}, 0}},
        MessageCase{"MoveWhileAskingAsksNothing", Asking, {200, 200}, WM_MOUSEMOVE, 0, 1, 0, {Read}, Asking},
        MessageCase{"LeftButtonNudgesThenCloses", Fresh, {10, 10}, WM_LBUTTONDOWN, 0, 1, D,
                    {Read, "SetCursorPos(11, 11)", Read, "SetCursorPos(11, 9)", Ask, Close, Def(WM_LBUTTONDOWN)},
                    AskingNoOrigin},
        MessageCase{"RightButtonNudgesThenCloses", Fresh, {10, 10}, WM_RBUTTONDOWN, 0, 1, D,
                    {Read, "SetCursorPos(11, 11)", Read, "SetCursorPos(11, 9)", Ask, Close, Def(WM_RBUTTONDOWN)},
                    AskingNoOrigin},
        MessageCase{"RefusedMiddleButtonKeepsTheOrigin", At100, {10, 10}, WM_MBUTTONDOWN, 0, 0, D,
                    {Read, "SetCursorPos(11, 11)", Read, "SetCursorPos(11, 9)", Ask, Refocus, Def(WM_MBUTTONDOWN)},
                    At100},
        MessageCase{"ButtonWhileClosingStillNudges", Closing, {10, 10}, WM_LBUTTONDOWN, 0, 1, 0,
                    {Read, "SetCursorPos(11, 11)", Read, "SetCursorPos(11, 9)"}, Closing},
        MessageCase{"KeyUpTakesTheDefault", Fresh, {0, 0}, WM_KEYUP, 'A', 1, D, {Def(WM_KEYUP, 'A')}, Fresh},
        MessageCase{"CharTakesTheDefault", Fresh, {0, 0}, WM_CHAR, 'a', 1, D, {Def(WM_CHAR, 'a')}, Fresh},
        MessageCase{"ButtonUpTakesTheDefault", Fresh, {0, 0}, WM_LBUTTONUP, 0, 1, D, {Def(WM_LBUTTONUP)}, Fresh},
        MessageCase{"DoubleClickTakesTheDefault", Fresh, {0, 0}, WM_LBUTTONDBLCLK, 0, 1, D, {Def(WM_LBUTTONDBLCLK)},
                    Fresh},
        MessageCase{"CloseMessageTakesTheDefault", Closing, {0, 0}, WM_CLOSE, 0, 1, D, {Def(WM_CLOSE)}, Closing},
        MessageCase{"PaintTakesTheDefault", Fresh, {0, 0}, WM_PAINT, 0, 1, D, {Def(WM_PAINT)}, Fresh}),
    [](const testing::TestParamInfo<MessageCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Sequences of input: which of them ask the gate

struct Input {
    // Sent with wParam 0, so an activation message in a sequence means a deactivation.
    UINT message;
    std::int16_t x;
    std::int16_t y;
};

struct SequenceCase {
    const char* name;
    std::vector<Input> inputs;       // every gate question is refused
    // Positions counted from 0 in `inputs`.
    std::vector<std::size_t> asked;  // the inputs that asked the gate
};

void PrintTo(const SequenceCase& c, std::ostream* out) { *out << c.name; }

class InputSequence : public Dismissing, public testing::WithParamInterface<SequenceCase> {};

// The state is not reset between inputs, so the origin carries over from one to the next. The
// answer stays 0 from SetUp; each refusal clears UnlockPending, and so a later input can ask
// again.
TEST_P(InputSequence, AsksTheGateExactlyWhereTheTravelAddsUp)
{
    const SequenceCase& c = GetParam();
    std::vector<std::size_t> asked;
    for (std::size_t i = 0; i < c.inputs.size(); ++i) {
        // Placed before the message is sent, because the handler reads the position from
        // GetCursorPos and not from the message.
        stage.cursor = POINT{c.inputs[i].x, c.inputs[i].y};
        // Without this, one question would be found again after each later input.
        stage.calls.clear();
        Send(c.inputs[i].message);
        if (std::find(stage.calls.begin(), stage.calls.end(), Ask) != stage.calls.end())
            asked.push_back(i);
    }
    EXPECT_EQ(asked, c.asked);
}

// Travel is measured from the recorded origin, not from the last move: CreepingAddsUp moves 1 at a
// time and asks at 104. After the refusal at input 1 in RefusedMoveStartsAFreshOrigin, (200, 200)
// is only recorded, 203 is 3 away and 204 asks, giving {1, 4}. A refused key or deactivation
// leaves the origin at 100, so the next far move asks at once.
INSTANTIATE_TEST_SUITE_P(
    Travel, InputSequence,
    testing::Values(
        SequenceCase{"FirstMoveAnywhereRecords", {{WM_MOUSEMOVE, 600, 400}}, {}},
        SequenceCase{"ThreeKeepsFourCloses",
                     {{WM_MOUSEMOVE, 100, 100}, {WM_MOUSEMOVE, 102, 101}, {WM_MOUSEMOVE, 102, 102}},
                     {2}},
        SequenceCase{"CreepingAddsUp",
                     {{WM_MOUSEMOVE, 100, 100},
                      {WM_MOUSEMOVE, 101, 100},
                      {WM_MOUSEMOVE, 102, 100},
                      {WM_MOUSEMOVE, 103, 100},
                      {WM_MOUSEMOVE, 104, 100}},
                     {4}},
        SequenceCase{"RefusedMoveStartsAFreshOrigin",
                     {{WM_MOUSEMOVE, 100, 100},
                      {WM_MOUSEMOVE, 104, 100},
                      {WM_MOUSEMOVE, 200, 200},
                      {WM_MOUSEMOVE, 203, 200},
                      {WM_MOUSEMOVE, 204, 200}},
                     {1, 4}},
        SequenceCase{"RefusedKeyKeepsTheOrigin",
                     {{WM_MOUSEMOVE, 100, 100}, {WM_KEYDOWN, 100, 100}, {WM_MOUSEMOVE, 104, 100}},
                     {1, 2}},
        SequenceCase{"RefusedDeactivationKeepsTheOrigin",
                     {{WM_MOUSEMOVE, 100, 100}, {WM_ACTIVATEAPP, 104, 100}, {WM_MOUSEMOVE, 105, 100}},
                     {1, 2}},
        SequenceCase{"DeactivationRecordsForTheMoves",
                     {{WM_ACTIVATEAPP, 100, 100}, {WM_MOUSEMOVE, 102, 101}, {WM_MOUSEMOVE, 97, 101}},
                     {2}}),
    [](const testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Input that arrives while the prompt is up

struct NestedCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    // What the inner message returns, not the key that opened the prompt.
    LRESULT result;
    std::vector<std::string> calls;
};

void PrintTo(const NestedCase& c, std::ostream* out) { *out << c.name; }

class WhilePromptIsUp : public Dismissing, public testing::WithParamInterface<NestedCase> {};

// Sends a key, and from inside the gate's question sends a second message, as a prompt with its
// own message loop would. Returning 0 for WM_NCACTIVATE would refuse the deactivation, so it must
// take the default while the prompt needs to become active.
TEST_P(WhilePromptIsUp, InputAsksNothingAndTheWindowLetsTheActivationGo)
{
    const NestedCase& c = GetParam();
    Set(At100);
    // No case expects -1, so a callback that never ran fails the test.
    LRESULT nested = -1;
    std::vector<std::string> nestedCalls;
    stage.whileAsking = [&] {
        // Drops the outer key's question, leaving only the calls of the inner message.
        stage.calls.clear();
        // 90 + 90 = 180 away from the origin, far beyond the 4 that would ask, so only the pending
        // question holds the move back.
        stage.cursor = POINT{10, 10};
        nested = Send(c.message, c.wParam);
        // Copied here because the outer key goes on to add its own refocus and default calls once
        // the gate returns.
        nestedCalls = stage.calls;
    };
    Send(WM_KEYDOWN, 'A');
    EXPECT_EQ(nested, c.result);
    EXPECT_EQ(nestedCalls, c.calls);
    // The outer attempt was refused and is over.
    EXPECT_EQ(Now(), At100);
}

// Input handled while the gate is asked returns 0 and never asks a second time; only the
// deactivation reaches DefWindowProc.
INSTANTIATE_TEST_SUITE_P(
    Nested, WhilePromptIsUp,
    testing::Values(NestedCase{"Key", WM_KEYDOWN, 'B', 0, {}},
                    NestedCase{"SysKey", WM_SYSKEYDOWN, VK_F4, 0, {}},
                    NestedCase{"Travel", WM_MOUSEMOVE, 0, 0, {Read}},
                    NestedCase{"Button", WM_LBUTTONDOWN, 0, 0,
                               {Read, "SetCursorPos(11, 11)", Read, "SetCursorPos(11, 9)"}},
                    NestedCase{"NcDeactivate", WM_NCACTIVATE, 0, DefaultResult, {Def(WM_NCACTIVATE)}}),
    [](const testing::TestParamInfo<NestedCase>& info) { return info.param.name; });

// The close is only posted, so more input can arrive before it is handled. UnlockPending staying 1
// keeps that input from asking for the password again or posting a second close.
TEST_F(Dismissing, AGrantedCloseStaysClosingAndLaterButtonsOnlyNudge)
{
    stage.answer = 1;
    EXPECT_EQ(Send(WM_KEYDOWN, 'A'), DefaultResult);
    EXPECT_EQ(UnlockPending, 1);
    // Drops the key's question, close and default, so the next comparison sees the button's calls
    // alone.
    stage.calls.clear();
    stage.cursor = POINT{10, 10};
    EXPECT_EQ(Send(WM_RBUTTONDOWN), 0);
    EXPECT_EQ(stage.calls,
              (std::vector<std::string>{Read, "SetCursorPos(11, 11)", Read, "SetCursorPos(11, 9)"}));
    EXPECT_EQ(UnlockPending, 1);
}

// ---------------------------------------------------------------------------
// The nudge on the real platform, which holds the cursor on the screen

struct NudgeCase {
    const char* name;
    POINT pressed;
    // Where the cursor must be after both steps of the nudge.
    POINT ends;
};

void PrintTo(const NudgeCase& c, std::ostream* out) { *out << c.name; }

// Not derived from Dismissing, so the Dismissal table still holds the platform's own services and
// the cursor really moves.
class Nudge : public testing::TestWithParam<NudgeCase> {
protected:
    HeadlessSession session{Options()};

    static SessionOptions Options()
    {
        SessionOptions options;
        options.trace = false;
        return options;
    }
};

// The first step aims one right and one down, the second one above the pressed row. From (0, 0) it
// reaches (1, 1), and the second step is held at the top, giving (1, 0). From (639, 100) the first
// step is held at column 639, and the cursor ends at (639, 99). In the bottom right corner the
// first step moves nothing, and the cursor ends one left and one up, so it has still moved.
TEST_P(Nudge, EndsOneRightAndOneAboveOrBackWhereTheEdgeRefused)
{
    const NudgeCase& c = GetParam();
    // Uses the real cursor, so each position must lie on the screen or it would be held at the
    // edge before the nudge starts.
    SetCursorPos(c.pressed.x, c.pressed.y);
    NudgeCursor();
    POINT now;
    GetCursorPos(&now);
    EXPECT_EQ(now.x, c.ends.x);
    EXPECT_EQ(now.y, c.ends.y);
}

// On the 640 x 480 screen of the session.
INSTANTIATE_TEST_SUITE_P(Positions, Nudge,
                         testing::Values(NudgeCase{"Inside", {10, 10}, {11, 9}},
                                         NudgeCase{"BottomRightCorner", {639, 479}, {638, 478}},
                                         NudgeCase{"RightEdge", {639, 100}, {639, 99}},
                                         NudgeCase{"BottomEdge", {100, 479}, {101, 478}},
                                         NudgeCase{"TopLeftCorner", {0, 0}, {1, 0}}),
                         [](const testing::TestParamInfo<NudgeCase>& info) { return info.param.name; });

}  // namespace
