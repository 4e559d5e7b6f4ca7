// A window's procedure replaced by SetWindowLongPtr, as a program subclasses
// a control to hear what it hears: the old procedure comes back, the new one
// hears the window's messages, and CallWindowProc hands them on to the old.
#include "support/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<UINT> g_heard;
WNDPROC g_old = nullptr;

LRESULT Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_heard.push_back(message);
    return CallWindowProc(g_old, window, message, wParam, lParam);
}

LRESULT ClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return message == WM_USER ? 42 : DefWindowProc(window, message, wParam, lParam);
}

class WindowProcedure : public ::testing::Test {
protected:
    WindowProcedure()
    {
        g_heard.clear();
        WNDCLASS own{};
        own.lpfnWndProc = ClassProc;
        own.lpszClassName = "Own";
        RegisterClass(&own);
    }
    HeadlessSession session;
};

TEST_F(WindowProcedure, TheNewProcedureHearsAndChainsToTheOld)
{
    HWND window = CreateWindow("Own", "", WS_POPUP, 0, 0, 50, 50, 0, 0, 0, nullptr);
    g_old = reinterpret_cast<WNDPROC>(SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass)));
    EXPECT_EQ(g_old, ClassProc);
    EXPECT_EQ(GetWindowLongPtr(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(Subclass));
    // The answer is the old procedure's, passed back through the new one.
    EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 42);
    EXPECT_EQ(g_heard, std::vector<UINT>{WM_USER});
    // Put back, the old one alone hears the window again.
    EXPECT_EQ(SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_old)),
              reinterpret_cast<LONG_PTR>(Subclass));
    SendMessage(window, WM_USER, 0, 0);
    EXPECT_EQ(g_heard.size(), 1u);
    DestroyWindow(window);
}

// A built-in control keeps working under its subclass, and its own work stays
// the platform's: only the program's calls appear in the relay trace.
TEST_F(WindowProcedure, ABuiltInControlWorksUnderItsSubclass)
{
    HWND parent = CreateWindow("Own", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, 0, 0, 0, nullptr);
    HWND box = CreateWindow("button", "Box", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 10, 10, 80, 20, parent,
                            static_cast<HMENU>(5), 0, nullptr);
    g_old = reinterpret_cast<WNDPROC>(SetWindowLongPtr(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass)));
    ASSERT_NE(g_old, nullptr);
    session.clearTrace();
    SendMessage(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(5, 5));
    SendMessage(box, WM_LBUTTONUP, 0, MAKELONG(5, 5));
    EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), 1) << "the button's own procedure did not run";
    EXPECT_NE(std::find(g_heard.begin(), g_heard.end(), WM_LBUTTONUP), g_heard.end());
    // The button focuses itself on the press, inside its own procedure.
    for (const std::string& line : session.traceLines())
        EXPECT_EQ(line.find("SetFocus"), std::string::npos) << line;
    DestroyWindow(parent);
}

struct Refused {
    const char* what;
    int index;
    bool procedure;  // a procedure is given, not 0
    bool liveWindow;
};

void PrintTo(const Refused& c, std::ostream* out) { *out << c.what; }

class WindowProcedureRefused : public WindowProcedure, public ::testing::WithParamInterface<Refused> {};

// Nothing changes, and the answer is 0.
TEST_P(WindowProcedureRefused, ChangesNothing)
{
    HWND window = CreateWindow("Own", "", WS_POPUP, 0, 0, 50, 50, 0, 0, 0, nullptr);
    HWND target = GetParam().liveWindow ? window : static_cast<HWND>(0x7777);
    LONG_PTR value = GetParam().procedure ? reinterpret_cast<LONG_PTR>(Subclass) : 0;
    EXPECT_EQ(SetWindowLongPtr(target, GetParam().index, value), 0);
    EXPECT_EQ(GetWindowLongPtr(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(ClassProc));
    EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 42);
    EXPECT_TRUE(g_heard.empty());
    DestroyWindow(window);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowProcedureRefused,
                         ::testing::Values(Refused{"NoProcedure", GWLP_WNDPROC, false, true},
                                           Refused{"AnotherIndex", GWL_STYLE, true, true},
                                           Refused{"NoWindow", GWLP_WNDPROC, true, false}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
