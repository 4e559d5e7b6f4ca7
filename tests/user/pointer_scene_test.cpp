// The window under a still pointer hears of it whenever that window changes:
// it gets WM_SETCURSOR and a WM_MOUSEMOVE at the pointer, as on Windows; a
// disabled window gets only WM_SETCURSOR.
#include "support/session.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Records what each window hears about a pointer that never moves while windows show, hide, move
// or go. The procedure writes each cursor or move message into g_heard as text that begins with
// the window's name. Each case builds a new scene, settles it, makes one change, pumps, and
// compares the whole list, so extra or reordered messages fail as well as absent ones.
std::vector<std::string> g_heard;

LRESULT ListeningProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    char name[16] = {};
    GetWindowText(window, name, sizeof name);
    switch (message) {
    case WM_SETCURSOR:
        // The low word is the hit-test code, 1 for the client area and -2 for an error. The cast
        // to short keeps the sign; without it -2 would read as 65534.
        g_heard.push_back(std::string(name) + " cursor " + std::to_string(static_cast<short>(LOWORD(lParam))));
        break;
    case WM_MOUSEMOVE:
        // The position is relative to the window's client area: the pointer at (320, 240) over a
        // window at (300, 200) gives 20,40.
        g_heard.push_back(std::string(name) + " move " + std::to_string(static_cast<short>(LOWORD(lParam))) + "," +
                          std::to_string(static_cast<short>(HIWORD(lParam))));
        break;
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// The screen is 640 x 480 and the pointer stands still at its centre, (320, 240).
struct Scene {
    HWND back = 0;   // the whole screen, at (0, 0)
    HWND front = 0;  // 100 x 100 at (300, 200), over the pointer; hidden at first
    std::function<void()> settle;  // handles what is waiting and forgets what was heard
};

struct SceneCase {
    const char* what;
    // Runs on a settled scene; a change that needs its own preparation calls settle again so that
    // only its last step is heard.
    std::function<void(Scene&)> change;
    std::vector<std::string> heard;
};

class PointerScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_heard.clear();  // what an earlier test's windows heard as they went
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = ListeningProc;
        windowClass.lpszClassName = "Listener";
        RegisterClass(&windowClass);
    }
    HWND make(const char* name, int x, int y, int w, int h, DWORD visible)
    {
        return CreateWindowEx(0, "Listener", name, WS_POPUP | visible, x, y, w, h, 0, 0, 0, nullptr);
    }
    HeadlessSession session{SessionOptions{.trace = false}};
};

TEST_F(PointerScene, TheWindowNowUnderTheStillPointerHearsOfIt)
{
    const SceneCase cases[] = {
        {"nothing changes", [](Scene&) {}, {}},
        {"a window shows under it", [](Scene& s) { ShowWindow(s.front, SW_SHOW); },
         {"front cursor 1", "front move 20,40"}},
        {"a window shows elsewhere",
         [](Scene& s) {
             // Covers 0 to 49 both ways, far from the pointer, so showing the window changes
             // nothing under it.
             MoveWindow(s.front, 0, 0, 50, 50, FALSE);
             ShowWindow(s.front, SW_SHOW);
         },
         {}},
        {"the window over it hides",
         [](Scene& s) {
             ShowWindow(s.front, SW_SHOW);
             // Drops what the front window heard on showing, leaving only what the back window
             // hears once it is uncovered.
             s.settle();
             ShowWindow(s.front, SW_HIDE);
         },
         {"back cursor 1", "back move 320,240"}},
        {"the window over it moves away",
         [](Scene& s) {
             ShowWindow(s.front, SW_SHOW);
             s.settle();
             MoveWindow(s.front, 0, 0, 100, 100, FALSE);
         },
         {"back cursor 1", "back move 320,240"}},
        {"the window over it is destroyed",
         [](Scene& s) {
             ShowWindow(s.front, SW_SHOW);
             s.settle();
             DestroyWindow(s.front);
         },
         {"back cursor 1", "back move 320,240"}},
        {"a window moves under it",
         [](Scene& s) {
             MoveWindow(s.front, 0, 0, 50, 50, FALSE);
             ShowWindow(s.front, SW_SHOW);
             s.settle();
             // The window now spans 310 to 359 across and 230 to 279 down, so the pointer is at
             // 320 - 310 = 10 and 240 - 230 = 10 within it.
             MoveWindow(s.front, 310, 230, 50, 50, FALSE);
         },
         {"front cursor 1", "front move 10,10"}},
        {"a disabled window only sets the cursor",
         [](Scene& s) {
             EnableWindow(s.front, FALSE);
             ShowWindow(s.front, SW_SHOW);
         },
         {"front cursor -2"}},
    };
    for (const SceneCase& c : cases) {
        Scene scene;
        scene.settle = [&] {
            session.pump();
            g_heard.clear();
        };
        scene.back = make("back", 0, 0, 640, 480, WS_VISIBLE);
        scene.front = make("front", 300, 200, 100, 100, 0);
        // The back window hears of the pointer when it first shows; that is dropped before the
        // change.
        scene.settle();
        c.change(scene);
        session.pump();
        EXPECT_EQ(g_heard, c.heard) << c.what;
        // In the case that destroys the front window itself, the handle is already gone by now,
        // and the result is not checked.
        DestroyWindow(scene.front);
        DestroyWindow(scene.back);
        session.pump();
    }
}

TEST_F(PointerScene, TheFirstWindowHearsWhereThePointerIs)
{
    make("back", 0, 0, 640, 480, WS_VISIBLE);
    // No settling here: the messages that the scenes above discard are the ones under test.
    session.pump();
    EXPECT_EQ(g_heard, (std::vector<std::string>{"back cursor 1", "back move 320,240"}));
}

}  // namespace
