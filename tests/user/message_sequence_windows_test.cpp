// The messages a top-level window and a child hear as they are created,
// shown, hidden and destroyed, and as the activation moves between two
// top-level windows, as Windows sends them.
//
// Windows (Wine's conformance tests of CreateWindow, ShowWindow and
// DestroyWindow agree): creation sends WM_NCCREATE then WM_CREATE; a window
// created visible is then shown, hearing WM_SHOWWINDOW 1; a top-level window
// that shows is activated: the one that was active hears WM_NCACTIVATE 0 and
// WM_ACTIVATE WA_INACTIVE naming the new one, the new one WM_ACTIVATEAPP 1
// when the program had no active window, WM_NCACTIVATE 1, WM_ACTIVATE
// WA_ACTIVE naming the old one, and DefWindowProc's WM_ACTIVATE gives it the
// focus (WM_SETFOCUS). Hiding sends WM_SHOWWINDOW 0, and the hidden active
// window passes the activation on. Destruction sends WM_DESTROY to the
// window, then to its children, and WM_NCDESTROY to the children before the
// window itself.
//
// Kept: creation, showing, activation, focus and destruction messages. Left
// out: painting, the pointer's WM_SETCURSOR and WM_MOUSEMOVE, and
// WM_GETDLGCODE, which are about other things.
//
// Where the platform differs from Windows, knowingly: it sends no
// WM_GETMINMAXINFO, WM_NCCALCSIZE, WM_WINDOWPOSCHANGING or
// WM_WINDOWPOSCHANGED, and no WM_SIZE and WM_MOVE after WM_CREATE (it has
// no sizing); those are not in these rows.
#include "support/message_sequence.h"
#include "support/session.h"

#include <gtest/gtest.h>

namespace {

const std::set<UINT> kKept{WM_NCCREATE, WM_CREATE,      WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE,
                           WM_SETFOCUS, WM_KILLFOCUS,   WM_DESTROY,    WM_NCDESTROY,   WM_ENABLE,     WM_MOUSEACTIVATE};

// One row: an action and the exact messages it gives, in order.
struct SequenceRow {
    const char* action;
    void (*run)();
    std::vector<std::string> heard;
};

Sequence* g_sequence = nullptr;
HWND g_top = 0;
HWND g_other = 0;
HWND g_child = 0;

LRESULT PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}

HWND Make(const char* name, DWORD style, HWND parent, int x)
{
    HWND window = CreateWindow("Plain", "", style, x, 10, 100, 80, parent, parent ? 7 : 0, 0, nullptr);
    g_sequence->name(window, name);
    return window;
}

class MessageSequenceWindows : public ::testing::Test {
protected:
    MessageSequenceWindows()
    {
        WNDCLASS plain{};
        plain.lpfnWndProc = PlainProc;
        plain.lpszClassName = "Plain";
        RegisterClass(&plain);
        g_sequence = &sequence;
        g_top = g_other = g_child = 0;
    }
    ~MessageSequenceWindows() override { g_sequence = nullptr; }

    void check(const std::vector<SequenceRow>& rows)
    {
        for (const SequenceRow& row : rows) {
            row.run();
            session.pump();
            EXPECT_EQ(sequence.take(), row.heard) << row.action;
        }
    }

    HeadlessSession session{SessionOptions{.trace = false}};
    Sequence sequence{kKept};
};

TEST_F(MessageSequenceWindows, ATopLevelWindowAndItsChild)
{
    check({
        {"create top, hidden", [] { g_top = Make("top", WS_POPUP, 0, 10); }, {"top WM_NCCREATE", "top WM_CREATE"}},
        {"show top: it is activated and DefWindowProc focuses it",
         [] { ShowWindow(g_top, SW_SHOW); },
         {"top WM_SHOWWINDOW 1", "top WM_ACTIVATEAPP 1", "top WM_NCACTIVATE 1", "top WM_ACTIVATE WA_ACTIVE 0",
          "top WM_SETFOCUS 0"}},
        // Windows also sends the parent WM_PARENTNOTIFY, which the platform does not.
        {"create child, visible",
         [] { g_child = Make("child", WS_CHILD | WS_VISIBLE, g_top, 5); },
         {"child WM_NCCREATE", "child WM_CREATE", "child WM_SHOWWINDOW 1"}},
        {"hide child", [] { ShowWindow(g_child, SW_HIDE); }, {"child WM_SHOWWINDOW 0"}},
        {"hide child again: nothing changes", [] { ShowWindow(g_child, SW_HIDE); }, {}},
        {"show child", [] { ShowWindow(g_child, SW_SHOW); }, {"child WM_SHOWWINDOW 1"}},
        {"focus child", [] { SetFocus(g_child); }, {"top WM_KILLFOCUS child", "child WM_SETFOCUS top"}},
        // Windows deactivates first and drops the focus after (ShowWindow
        // activates another window, then moves the focus off the hidden one);
        // the platform drops the focus first.
        {"hide top, the only window, with the focus in child",
         [] { ShowWindow(g_top, SW_HIDE); },
         {"top WM_SHOWWINDOW 0", "child WM_KILLFOCUS 0", "top WM_NCACTIVATE 0", "top WM_ACTIVATE WA_INACTIVE 0",
          "top WM_ACTIVATEAPP 0"}},
        {"show top again",
         [] { ShowWindow(g_top, SW_SHOW); },
         {"top WM_SHOWWINDOW 1", "top WM_ACTIVATEAPP 1", "top WM_NCACTIVATE 1", "top WM_ACTIVATE WA_ACTIVE 0",
          "top WM_SETFOCUS 0"}},
        {"destroy child", [] { DestroyWindow(g_child); }, {"child WM_DESTROY", "child WM_NCDESTROY"}},
        {"create child again",
         [] { g_child = Make("child", WS_CHILD | WS_VISIBLE, g_top, 5); },
         {"child WM_NCCREATE", "child WM_CREATE", "child WM_SHOWWINDOW 1"}},
        // The last window going: no other is activated, and the program hears
        // nothing of losing the activation (Windows deactivates the window
        // before WM_DESTROY: WM_NCACTIVATE 0, WM_ACTIVATE WA_INACTIVE,
        // WM_ACTIVATEAPP 0; the platform does not).
        {"destroy top with its child",
         [] { DestroyWindow(g_top); },
         {"top WM_DESTROY", "child WM_DESTROY", "child WM_NCDESTROY", "top WM_NCDESTROY"}},
    });
}

TEST_F(MessageSequenceWindows, ActivationBetweenTwoTopLevelWindows)
{
    check({
        {"create top, visible",
         [] { g_top = Make("top", WS_POPUP | WS_VISIBLE, 0, 10); },
         {"top WM_NCCREATE", "top WM_CREATE", "top WM_SHOWWINDOW 1", "top WM_ACTIVATEAPP 1", "top WM_NCACTIVATE 1",
          "top WM_ACTIVATE WA_ACTIVE 0", "top WM_SETFOCUS 0"}},
        // The program stays active: no WM_ACTIVATEAPP.
        {"create other, visible: the activation moves to it",
         [] { g_other = Make("other", WS_POPUP | WS_VISIBLE, 0, 200); },
         {"other WM_NCCREATE", "other WM_CREATE", "other WM_SHOWWINDOW 1", "top WM_NCACTIVATE 0",
          "top WM_ACTIVATE WA_INACTIVE other", "other WM_NCACTIVATE 1", "other WM_ACTIVATE WA_ACTIVE top",
          "top WM_KILLFOCUS other", "other WM_SETFOCUS top"}},
        {"activate top",
         [] { SetActiveWindow(g_top); },
         {"other WM_NCACTIVATE 0", "other WM_ACTIVATE WA_INACTIVE top", "top WM_NCACTIVATE 1",
          "top WM_ACTIVATE WA_ACTIVE other", "other WM_KILLFOCUS top", "top WM_SETFOCUS other"}},
        {"activate top again: nothing changes", [] { SetActiveWindow(g_top); }, {}},
        // Windows: top WM_SHOWWINDOW 0, then the activation moves, and the
        // focus goes with it (top WM_KILLFOCUS other, other WM_SETFOCUS top).
        // The platform drops the focus before it moves the activation.
        {"hide top: the activation passes to other",
         [] { ShowWindow(g_top, SW_HIDE); },
         {"top WM_SHOWWINDOW 0", "top WM_KILLFOCUS 0", "top WM_NCACTIVATE 0", "top WM_ACTIVATE WA_INACTIVE other",
          "other WM_NCACTIVATE 1", "other WM_ACTIVATE WA_ACTIVE top", "other WM_SETFOCUS 0"}},
        {"show top: it takes the activation back",
         [] { ShowWindow(g_top, SW_SHOW); },
         {"top WM_SHOWWINDOW 1", "other WM_NCACTIVATE 0", "other WM_ACTIVATE WA_INACTIVE top", "top WM_NCACTIVATE 1",
          "top WM_ACTIVATE WA_ACTIVE other", "other WM_KILLFOCUS top", "top WM_SETFOCUS other"}},
        // Windows hides the window first, which deactivates it and activates
        // other before WM_DESTROY. The platform activates other after
        // WM_NCDESTROY, naming no previous window, and the destroyed window
        // hears no WM_NCACTIVATE 0 or WM_ACTIVATE WA_INACTIVE.
        {"destroy the active top: the activation passes to other",
         [] { DestroyWindow(g_top); },
         {"top WM_DESTROY", "top WM_NCDESTROY", "other WM_NCACTIVATE 1", "other WM_ACTIVATE WA_ACTIVE 0",
          "other WM_SETFOCUS 0"}},
        {"destroy the last window", [] { DestroyWindow(g_other); }, {"other WM_DESTROY", "other WM_NCDESTROY"}},
    });
}

}  // namespace
