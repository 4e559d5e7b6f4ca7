// Window procedures that destroy windows in the middle of a service, handles
// that name nothing, and what a window that goes leaves behind: nothing may
// crash, name a dead window or outlive the test.
#include "resources/resource_ids.h"
#include "support/session.h"
#include "user/queue.h"
#include "user/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// What the test windows' procedure does: on one message, destroy a window or
// make a child of the window that hears it.
struct Plan {
    UINT on = 0;
    WPARAM onlyWith = 0xFFFF;  // when set, the message's wParam must be this
    HWND victim = 0;           // the window destroyed; 0 for the one that hears the message
    bool makeChild = false;
    HWND made = 0;
};
Plan g;

LRESULT PlannedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (g.on && message == g.on && (g.onlyWith == 0xFFFF || g.onlyWith == wParam)) {
        g.on = 0;
        if (g.makeChild) {
            g.made = CreateWindow("Planned", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, window, 1, 0, nullptr);
        } else {
            DestroyWindow(g.victim ? g.victim : window);
            // As far as this procedure goes, creation may go on.
            return message == WM_NCCREATE ? TRUE : 0;
        }
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Test names for the messages the cases are about.
std::string MessageName(const ::testing::TestParamInfo<UINT>& info)
{
    switch (info.param) {
    case WM_NCCREATE: return "NcCreate";
    case WM_CREATE: return "Create";
    case WM_SHOWWINDOW: return "ShowWindow";
    case WM_ACTIVATE: return "Activate";
    case WM_SETFOCUS: return "SetFocus";
    case WM_DESTROY: return "Destroy";
    case WM_NCDESTROY: return "NcDestroy";
    case WM_SETCURSOR: return "SetCursor";
    case WM_LBUTTONDOWN: return "LButtonDown";
    default: return "Message" + std::to_string(info.param);
    }
}

class Robustness : public ::testing::Test {
protected:
    explicit Robustness(std::string script = {})
        : session{SessionOptions{.trace = false, .script = std::move(script)}}
    {
        g = Plan{};
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = PlannedProc;
        windowClass.lpszClassName = "Planned";
        RegisterClass(&windowClass);
        before = session.live();
    }

    static HWND Make(DWORD style = WS_POPUP | WS_VISIBLE, HWND parent = 0, int x = 0, int y = 0)
    {
        return CreateWindow("Planned", "", style, x, y, 100, 100, parent, 0, 0, nullptr);
    }

    // Neither the active window nor the focus may name a window that is gone.
    static void ExpectNothingDangles()
    {
        HWND active = GetActiveWindow();
        HWND focus = GetFocus();
        EXPECT_TRUE(!active || IsWindow(active)) << "the active window is gone";
        EXPECT_TRUE(!focus || IsWindow(focus)) << "the focus is gone";
        HWND capture = user::CaptureWindow();
        EXPECT_TRUE(!capture || IsWindow(capture)) << "the capture is gone";
    }

    HeadlessSession session;
    LiveObjects before;
};

// --- creation --------------------------------------------------------------

class DestroyedWhileCreated : public Robustness, public ::testing::WithParamInterface<UINT> {};

TEST_P(DestroyedWhileCreated, CreationFailsAndLeavesNothing)
{
    g.on = GetParam();
    EXPECT_EQ(Make(), 0);
    ExpectNothingDangles();
    EXPECT_EQ(session.live(), before);
}

INSTANTIATE_TEST_SUITE_P(Messages, DestroyedWhileCreated,
                         ::testing::Values(WM_NCCREATE, WM_CREATE, WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS),
                         MessageName);

class ChildMadeWhileParentGoes : public Robustness, public ::testing::WithParamInterface<UINT> {};

TEST_P(ChildMadeWhileParentGoes, DoesNotOutliveItsParent)
{
    HWND parent = Make();
    g.on = GetParam();
    g.makeChild = true;
    EXPECT_TRUE(DestroyWindow(parent));
    EXPECT_FALSE(IsWindow(g.made));
    EXPECT_EQ(session.live(), before);
}

INSTANTIATE_TEST_SUITE_P(Messages, ChildMadeWhileParentGoes, ::testing::Values(WM_DESTROY, WM_NCDESTROY),
                         MessageName);

// --- the focus going away --------------------------------------------------

struct FocusLoss {
    const char* name;
    std::function<void(HWND top, HWND child)> act;
};

// The case as the test's name shows it.
void PrintTo(const FocusLoss& c, std::ostream* os) { *os << c.name; }

class FocusTakenAway : public Robustness, public ::testing::WithParamInterface<FocusLoss> {};

// The focused child, told it loses the focus, destroys its whole window.
TEST_P(FocusTakenAway, ByAChildThatDestroysItsWindowOnLosingIt)
{
    HWND top = Make();
    HWND child = Make(WS_CHILD | WS_VISIBLE, top);
    ASSERT_NE(child, 0);
    SetFocus(child);
    ASSERT_EQ(GetFocus(), child);
    g.on = WM_KILLFOCUS;
    g.victim = top;
    GetParam().act(top, child);
    EXPECT_FALSE(IsWindow(top));
    ExpectNothingDangles();
    EXPECT_EQ(session.live(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Services, FocusTakenAway,
    ::testing::Values(FocusLoss{"DisablingTheWindowThenActivatingAnother",
                                [](HWND top, HWND) {
                                    // Disabling the window leaves the focus with its child; a
                                    // window activated then takes it.
                                    EnableWindow(top, FALSE);
                                    DestroyWindow(CreateWindow("Planned", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                                                               0, 0, 0, nullptr));
                                }},
                      FocusLoss{"DisablingTheChild", [](HWND, HWND child) { EnableWindow(child, FALSE); }},
                      FocusLoss{"HidingTheWindow", [](HWND top, HWND) { ShowWindow(top, SW_HIDE); }},
                      FocusLoss{"FocusingNothing", [](HWND, HWND) { SetFocus(0); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- activation ------------------------------------------------------------

struct Activation {
    const char* name;
    std::function<void(HWND target)> act;
};

// The case as the test's name shows it.
void PrintTo(const Activation& c, std::ostream* os) { *os << c.name; }

class ActivationTarget : public Robustness, public ::testing::WithParamInterface<Activation> {};

// The active window, told it goes inactive, destroys the window taking over.
TEST_P(ActivationTarget, DestroyedByTheWindowLosingActivation)
{
    HWND target = Make(WS_POPUP | WS_VISIBLE, 0, 200, 200);
    HWND active = Make();
    ASSERT_EQ(GetActiveWindow(), active);
    g.on = WM_ACTIVATE;
    g.onlyWith = WA_INACTIVE;
    g.victim = target;
    GetParam().act(target);
    EXPECT_FALSE(IsWindow(target));
    ExpectNothingDangles();
    DestroyWindow(active);
    EXPECT_EQ(session.live(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Services, ActivationTarget,
    ::testing::Values(Activation{"SetActiveWindow", [](HWND target) { SetActiveWindow(target); }},
                      Activation{"SetFocus", [](HWND target) { SetFocus(target); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- pointer input ---------------------------------------------------------

class PointerTarget : public Robustness, public ::testing::WithParamInterface<UINT> {
protected:
    PointerTarget() : Robustness("0 click 250 250\n") {}
};

// The window under the pointer is destroyed while its input is being made.
TEST_P(PointerTarget, DestroyedWhileItsInputIsMade)
{
    HWND target = Make(WS_POPUP | WS_VISIBLE, 0, 200, 200);
    HWND other = Make();
    ASSERT_EQ(GetActiveWindow(), other);
    g.on = GetParam();
    g.victim = target;
    session.pump();
    EXPECT_FALSE(IsWindow(target));
    ExpectNothingDangles();
    DestroyWindow(other);
    EXPECT_EQ(session.live(), before);
}

INSTANTIATE_TEST_SUITE_P(Messages, PointerTarget, ::testing::Values(WM_SETCURSOR, WM_ACTIVATE, WM_LBUTTONDOWN),
                         MessageName);

// --- controls --------------------------------------------------------------

struct Control {
    const char* className;
    DWORD style;
};

// The case as the test's name shows it.
void PrintTo(const Control& c, std::ostream* os) { *os << c.className << "_style" << c.style; }

class PressedControl : public Robustness, public ::testing::WithParamInterface<Control> {};

// A press on a control takes the focus from another child, which then destroys their window.
TEST_P(PressedControl, WhoseWindowGoesWhenItTakesTheFocus)
{
    HWND top = Make();
    HWND focused = Make(WS_CHILD | WS_VISIBLE, top);
    HWND control = CreateWindow(GetParam().className, "", WS_CHILD | WS_VISIBLE | GetParam().style, 0, 0, 80, 20,
                                top, 2, 0, nullptr);
    ASSERT_NE(control, 0);
    SetFocus(focused);
    g.on = WM_KILLFOCUS;
    g.victim = top;
    SendMessage(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(5, 5));
    EXPECT_FALSE(IsWindow(top));
    ExpectNothingDangles();
    EXPECT_EQ(session.live(), before);
}

INSTANTIATE_TEST_SUITE_P(Classes, PressedControl,
                         ::testing::Values(Control{"button", BS_PUSHBUTTON}, Control{"button", BS_AUTOCHECKBOX},
                                           Control{"scrollbar", WS_TABSTOP}, Control{"edit", WS_TABSTOP}),
                         [](const auto& info) {
                             return std::string(info.param.className) + std::to_string(info.index);
                         });

// --- dialogs ---------------------------------------------------------------

struct DialogPlan {
    UINT destroyOn = 0;
    WORD fromControl = 0;  // for WM_COMMAND: the control whose notice it is
};
DialogPlan g_dialog;

BOOL SelfDestroyingDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    bool due = message == g_dialog.destroyOn && (message != WM_COMMAND || wParam == g_dialog.fromControl);
    if (due) {
        g_dialog.destroyOn = 0;
        DestroyWindow(dialog);
    }
    return message == WM_INITDIALOG;
}

struct DialogCase {
    const char* name;
    int templateId;
    UINT destroyOn;
    WORD fromControl;
    const char* script;
};

// The case as the test's name shows it.
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

class DialogDestroyed : public ::testing::TestWithParam<DialogCase> {};

// A dialog procedure that destroys its own dialog instead of ending it.
TEST_P(DialogDestroyed, ByItsOwnProcedure)
{
    const DialogCase& c = GetParam();
    HeadlessSession session{SessionOptions{.trace = false, .script = c.script}};
    g_dialog = DialogPlan{c.destroyOn, c.fromControl};
    HWND owner = session.window();
    LiveObjects before = session.live();
    DialogBox(platform::kInstance, MAKEINTRESOURCE(c.templateId), owner, SelfDestroyingDialog);
    EXPECT_EQ(g_dialog.destroyOn, 0u) << "the dialog never heard the message";
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(session.live(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, DialogDestroyed,
    ::testing::Values(DialogCase{"OnInitDialog", IDD_INVALIDPASSWORD, WM_INITDIALOG, 0, ""},
                      DialogCase{"WhileShownByDialogBox", IDD_INVALIDPASSWORD, WM_SHOWWINDOW, 0, ""},
                      DialogCase{"WhileShowingItself", IDD_CONFIGURE, WM_SHOWWINDOW, 0, ""},
                      DialogCase{"WhileActivated", IDD_CONFIGURE, WM_ACTIVATE, 0, ""},
                      DialogCase{"WhenAMnemonicFocusesAnEdit", IDD_CHANGEPASSWORD, WM_COMMAND, IDC_NEWPASSWORD, "10 key Alt+N\n"},
                      DialogCase{"WhenTabFocusesAnEdit", IDD_CHANGEPASSWORD, WM_COMMAND, IDC_NEWPASSWORD, "10 key Tab\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- saved bits --------------------------------------------------------------

long DifferingPixels(const std::vector<gdi::Pixel>& a, const std::vector<gdi::Pixel>& b)
{
    long count = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        count += a[i] != b[i];
    return count;
}

HWND MakeSavingBits(const char* name, int brush, HWND owner, int at)
{
    WNDCLASS windowClass{};
    windowClass.style = CS_SAVEBITS;
    windowClass.lpfnWndProc = PlannedProc;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(brush));
    windowClass.lpszClassName = name;
    RegisterClass(&windowClass);
    return CreateWindow(name, "", WS_POPUP | WS_VISIBLE, at, at, 200, 200, owner, 0, 0, nullptr);
}

// A window with a window of its own over it goes: both give back what they covered.
TEST_F(Robustness, AnOwnerAndTheWindowItOwnsGiveBackTheScreen)
{
    const std::vector<gdi::Pixel> desktop = session.screen().pixels();
    HWND owner = MakeSavingBits("White", WHITE_BRUSH, 0, 100);
    session.pump();
    MakeSavingBits("Black", BLACK_BRUSH, owner, 200);
    session.pump();
    ASSERT_GT(DifferingPixels(session.screen().pixels(), desktop), 0);
    DestroyWindow(owner);
    session.pump();
    EXPECT_EQ(DifferingPixels(session.screen().pixels(), desktop), 0);
    EXPECT_EQ(session.live(), before);
}

// --- handles that name nothing ----------------------------------------------

// Inside the platform a window's handle that has no window is a fault of the
// platform itself: it stops with a message instead of reading through nothing.
TEST(RobustnessDeathTest, AGoneWindowStopsTheProgramNamingIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(user::Get(0x7777), "window 0x7777 is used after it went");
}

TEST_F(Robustness, ASystemMenuIsOnlyMadeForAWindow)
{
    HDC dc = GetDC(0);
    for (HWND bad : {static_cast<HWND>(0x7777), static_cast<HWND>(dc)})
        EXPECT_EQ(GetSystemMenu(bad, FALSE), 0) << bad;
    ReleaseDC(0, dc);
    EXPECT_EQ(session.live(), before);
}

}  // namespace
