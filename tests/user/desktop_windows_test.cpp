// What the window manager does to the program's windows when they are
// windows of their own on the user's desktop, as the program hears it.
//
// Windows: a click on a window that its dialog disables activates that
// dialog and brings it to the front instead; a moved window hears WM_MOVE.
// Where the platform differs, knowingly: another program taking the focus
// leaves the program's active window active, since a window manager's own
// grabs (a move) take the focus away and give it back without always saying so.
#include "support/message_sequence.h"
#include "support/session.h"
#include "user/desktop_windows.h"
#include "user/window.h"

#include <gtest/gtest.h>

namespace {

const std::set<UINT> kKept{WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_MOVE};

LRESULT PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}

class DesktopWindows : public ::testing::Test {
protected:
    DesktopWindows()
    {
        WNDCLASS plain{};
        plain.lpfnWndProc = PlainProc;
        plain.lpszClassName = "Plain";
        RegisterClass(&plain);
        owner_ = make("owner", 0, 10);
        dialog_ = make("dialog", owner_, 60);
        EnableWindow(owner_, FALSE);
        other_ = make("other", 0, 100);
        session_.pump();
        sequence_.take();
    }

    HWND make(const char* name, HWND owner, int x)
    {
        HWND window =
            CreateWindow("Plain", name, WS_POPUP | WS_VISIBLE | WS_CAPTION, x, 10, 150, 100, owner, 0, 0, nullptr);
        sequence_.name(window, name);
        return window;
    }

    std::vector<std::string> heard()
    {
        session_.pump();
        return sequence_.take();
    }

    HeadlessSession session_{SessionOptions{.trace = false}};
    Sequence sequence_{kKept};
    HWND owner_ = 0;
    HWND dialog_ = 0;
    HWND other_ = 0;
};

TEST_F(DesktopWindows, FocusOnADisabledOwnerActivatesItsDialogOnTop)
{
    ASSERT_EQ(GetActiveWindow(), other_);
    user::DesktopActivated(owner_);
    // The dialog was under the other window: it is to be painted again, on top.
    EXPECT_FALSE(user::Get(dialog_).update.empty());
    EXPECT_EQ(user::ZOrder().front(), dialog_);
    EXPECT_EQ(heard(), (std::vector<std::string>{"other WM_NCACTIVATE 0", "other WM_ACTIVATE WA_INACTIVE dialog",
                                                 "dialog WM_NCACTIVATE 1", "dialog WM_ACTIVATE WA_ACTIVE other"}));
    EXPECT_EQ(GetActiveWindow(), dialog_);
}

TEST_F(DesktopWindows, FocusOnAnotherWindowActivatesIt)
{
    user::DesktopActivated(dialog_);
    EXPECT_EQ(heard(), (std::vector<std::string>{"other WM_NCACTIVATE 0", "other WM_ACTIVATE WA_INACTIVE dialog",
                                                 "dialog WM_NCACTIVATE 1", "dialog WM_ACTIVATE WA_ACTIVE other"}));
    user::DesktopActivated(other_);
    EXPECT_EQ(heard(), (std::vector<std::string>{"dialog WM_NCACTIVATE 0", "dialog WM_ACTIVATE WA_INACTIVE other",
                                                 "other WM_NCACTIVATE 1", "other WM_ACTIVATE WA_ACTIVE dialog"}));
    EXPECT_EQ(GetActiveWindow(), other_);
}

TEST_F(DesktopWindows, FocusOnAnOwnerWithNoDialogLeftChangesNothing)
{
    ShowWindow(dialog_, SW_HIDE);
    heard();
    HWND active = GetActiveWindow();
    user::DesktopActivated(owner_);
    EXPECT_EQ(heard(), std::vector<std::string>{});
    EXPECT_EQ(GetActiveWindow(), active);
}

TEST_F(DesktopWindows, AMoveByTheWindowManagerMovesTheWindowThere)
{
    user::DesktopMoved(dialog_, 300, 200);
    EXPECT_EQ(heard(), std::vector<std::string>{"dialog WM_MOVE"});
    RECT rect{};
    GetWindowRect(dialog_, &rect);
    EXPECT_EQ((std::vector<int>{rect.left, rect.top, rect.right, rect.bottom}), (std::vector<int>{300, 200, 450, 300}));
    // Where it already is: nothing.
    user::DesktopMoved(dialog_, 300, 200);
    EXPECT_EQ(heard(), std::vector<std::string>{});
}

}  // namespace
