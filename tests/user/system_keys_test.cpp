// The system keys as Windows sends them: the messages a window hears for
// each, and the system menu that Alt+Space and a press on its box open, run
// from the keyboard and the mouse.
#include "gdi/font.h"
#include "gdi/look.h"
#include "support/session.h"
#include "user/system_menu.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_heard;
bool g_done = false;

std::string Hex(WPARAM value)
{
    std::ostringstream out;
    out << "0x" << std::hex << std::uppercase << value;
    return out.str();
}

std::string CommandName(WPARAM command)
{
    switch (command) {
    case SC_TASKLIST: return "SC_TASKLIST";
    case SC_NEXTWINDOW: return "SC_NEXTWINDOW";
    case SC_PREVWINDOW: return "SC_PREVWINDOW";
    case SC_KEYMENU: return "SC_KEYMENU";
    case SC_MOUSEMENU: return "SC_MOUSEMENU";
    case SC_CLOSE: return "SC_CLOSE";
    case SC_MOVE: return "SC_MOVE";
    default: return Hex(command);
    }
}

// The keyboard messages and system commands, with their key parameters; the
// menu commands are passed on so that the menu opens, the others are only heard.
LRESULT HearingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool alt = (static_cast<DWORD>(lParam) & (1u << 29)) != 0;
    switch (message) {
    case WM_KEYDOWN: g_heard.push_back("WM_KEYDOWN " + Hex(wParam)); break;
    case WM_KEYUP: g_heard.push_back("WM_KEYUP " + Hex(wParam)); break;
    case WM_CHAR: g_heard.push_back("WM_CHAR " + Hex(wParam)); break;
    case WM_SYSKEYDOWN: g_heard.push_back(std::string("WM_SYSKEYDOWN ") + Hex(wParam) + (alt ? " alt" : "")); break;
    case WM_SYSKEYUP: g_heard.push_back(std::string("WM_SYSKEYUP ") + Hex(wParam) + (alt ? " alt" : "")); break;
    case WM_SYSCHAR: g_heard.push_back(std::string("WM_SYSCHAR ") + Hex(wParam) + (alt ? " alt" : "")); break;
    case WM_SYSCOMMAND:
        g_heard.push_back("WM_SYSCOMMAND " + CommandName(wParam));
        if (wParam != SC_KEYMENU && wParam != SC_MOUSEMENU)
            return 0;
        break;
    default: break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

void Done(HWND, UINT, UINT id, DWORD)
{
    KillTimer(0, id);
    g_done = true;
}

class SystemKeys : public ::testing::Test {
protected:
    explicit SystemKeys(std::string script) : session{SessionOptions{.trace = false, .script = std::move(script)}}
    {
        g_heard.clear();
        g_done = false;
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = HearingProc;
        windowClass.lpszClassName = "Hearing";
        RegisterClass(&windowClass);
        window = CreateWindowEx(WS_EX_DLGMODALFRAME, "Hearing", "Window", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
                                100, 100, 300, 200, 0, 0, 0, nullptr);
        SetFocus(window);
    }

    // Handles the script's input, then whatever comes until `until` ms.
    void run(DWORD until)
    {
        SetTimer(0, 0, until, Done);
        MSG msg;
        for (int guard = 0; guard < 10000 && !g_done && GetMessage(&msg, 0, 0, 0); ++guard) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    HeadlessSession session;
    HWND window = 0;
};

// --- the keys --------------------------------------------------------------

struct KeyCase {
    const char* name;
    const char* key;
    std::vector<std::string> heard;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class SystemKey : public SystemKeys, public ::testing::WithParamInterface<KeyCase> {
protected:
    SystemKey() : SystemKeys(std::string("10 key ") + GetParam().key + "\n") {}
};

// As in Windows, TranslateMessage queues the character before the key is
// dispatched, so DefWindowProc's command comes between the key and its
// character. Ctrl+Esc is a system key without Alt.
TEST_P(SystemKey, SendsTheCommandThroughDefWindowProc)
{
    run(100);
    EXPECT_EQ(g_heard, GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SystemKey,
    ::testing::Values(
        KeyCase{"CtrlEscAsksForTheTaskList", "Ctrl+Escape",
                {"WM_SYSKEYDOWN 0x1B", "WM_SYSCOMMAND SC_TASKLIST", "WM_SYSCHAR 0x1B", "WM_SYSKEYUP 0x1B"}},
        KeyCase{"AltTabAsksForTheNextWindow", "Alt+Tab",
                {"WM_SYSKEYDOWN 0x9 alt", "WM_SYSCOMMAND SC_NEXTWINDOW", "WM_SYSCHAR 0x9 alt", "WM_SYSKEYUP 0x9 alt"}},
        KeyCase{"ShiftAltTabAsksForThePreviousWindow", "Shift+Alt+Tab",
                {"WM_SYSKEYDOWN 0x9 alt", "WM_SYSCOMMAND SC_PREVWINDOW", "WM_SYSCHAR 0x9 alt", "WM_SYSKEYUP 0x9 alt"}},
        KeyCase{"AltEscAsksForTheNextWindow", "Alt+Escape",
                {"WM_SYSKEYDOWN 0x1B alt", "WM_SYSCOMMAND SC_NEXTWINDOW", "WM_SYSCHAR 0x1B alt",
                 "WM_SYSKEYUP 0x1B alt"}},
        KeyCase{"ShiftAltEscAsksForThePreviousWindow", "Shift+Alt+Escape",
                {"WM_SYSKEYDOWN 0x1B alt", "WM_SYSCOMMAND SC_PREVWINDOW", "WM_SYSCHAR 0x1B alt",
                 "WM_SYSKEYUP 0x1B alt"}},
        KeyCase{"EscAloneIsAPlainKey", "Escape", {"WM_KEYDOWN 0x1B", "WM_CHAR 0x1B", "WM_KEYUP 0x1B"}},
        KeyCase{"ShiftEscIsAPlainKey", "Shift+Escape", {"WM_KEYDOWN 0x1B", "WM_CHAR 0x1B", "WM_KEYUP 0x1B"}},
        KeyCase{"AltWithALetterAsksForNothing", "Alt+Q",
                {"WM_SYSKEYDOWN 0x51 alt", "WM_SYSCHAR 0x71 alt", "WM_SYSKEYUP 0x51 alt"}},
        KeyCase{"CtrlAltAsAltGrIsAPlainKey", "Ctrl+Alt+Q", {"WM_KEYDOWN 0x51", "WM_CHAR 0x11", "WM_KEYUP 0x51"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the system menu -------------------------------------------------------

struct MenuCase {
    const char* name;
    const char* script;
    bool closeGrayed;
    std::vector<std::string> commands;  // the system commands the window hears, the menu's own first
};

void PrintTo(const MenuCase& c, std::ostream* out) { *out << c.name; }

class SystemMenuRun : public SystemKeys, public ::testing::WithParamInterface<MenuCase> {
protected:
    SystemMenuRun() : SystemKeys(GetParam().script) {}
};

std::vector<std::string> Commands()
{
    std::vector<std::string> commands;
    for (const std::string& line : g_heard)
        if (line.rfind("WM_SYSCOMMAND ", 0) == 0)
            commands.push_back(line.substr(14));
    return commands;
}

// The window has a modal dialog frame, so its menu is Move, Close, a
// separator and Switch To...; the box sits at the caption's left, and the
// menu hangs below it: (110, 110) is in the box and (130, 150) on Close, as
// the look test below checks.
TEST_P(SystemMenuRun, ChoosesWhatTheKeysOrThePointerSay)
{
    if (GetParam().closeGrayed)
        EnableMenuItem(GetSystemMenu(window, FALSE), SC_CLOSE, MF_GRAYED | MF_DISABLED);
    run(1000);
    EXPECT_EQ(Commands(), GetParam().commands);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, SystemMenuRun,
    ::testing::Values(
        MenuCase{"EnterChoosesTheFirstItem", "10 key Alt+Space\n20 key Return\n", false, {"SC_KEYMENU", "SC_MOVE"}},
        MenuCase{"DownMovesToTheNextItem", "10 key Alt+Space\n20 key Down\n30 key Return\n", false,
                 {"SC_KEYMENU", "SC_CLOSE"}},
        MenuCase{"DownPassesTheSeparator", "10 key Alt+Space\n20 key Down\n30 key Down\n40 key Return\n", false,
                 {"SC_KEYMENU", "SC_TASKLIST"}},
        MenuCase{"UpGoesRoundToTheLastItem", "10 key Alt+Space\n20 key Up\n30 key Return\n", false,
                 {"SC_KEYMENU", "SC_TASKLIST"}},
        MenuCase{"EscapeClosesIt", "10 key Alt+Space\n20 key Escape\n30 key Return\n", false, {"SC_KEYMENU"}},
        MenuCase{"ALetterChoosesItsItem", "10 key Alt+Space\n20 key C\n", false, {"SC_KEYMENU", "SC_CLOSE"}},
        MenuCase{"AGreyedItemIsNotChosen", "10 key Alt+Space\n20 key Down\n30 key Return\n40 key C\n50 key Escape\n",
                 true, {"SC_KEYMENU"}},
        MenuCase{"AClickOnItsBoxOpensItAndAClickOnAnItemChoosesIt", "10 click 110 110\n20 click 130 150\n", false,
                 {"SC_MOUSEMENU", "SC_CLOSE"}},
        MenuCase{"AClickOutsideClosesIt", "10 click 110 110\n20 click 350 280\n30 key Return\n", false,
                 {"SC_MOUSEMENU"}}),
    [](const auto& info) { return std::string(info.param.name); });

// What the menu shows while it is open, and that the screen is as before once it has gone.
class SystemMenuLook : public SystemKeys {
protected:
    SystemMenuLook() : SystemKeys("10 key Alt+Space\n30 key Down\n50 key Escape\n") {}
};

void Copy(const gdi::Surface& from, gdi::Surface& to) { to = from; }

TEST_F(SystemMenuLook, ShowsTheItemsTheMenuHoldsAndGivesTheScreenBack)
{
    EnableMenuItem(GetSystemMenu(window, FALSE), SC_CLOSE, MF_GRAYED | MF_DISABLED);
    session.pump();
    gdi::Surface before = session.screen();
    static gdi::Surface* open;
    static gdi::Surface* moved;
    gdi::Surface atOpen, atDown;
    open = &atOpen;
    moved = &atDown;
    static HeadlessSession* current;
    current = &session;
    SetTimer(0, 0, 20, [](HWND, UINT, UINT id, DWORD) {
        KillTimer(0, id);
        Copy(current->screen(), *open);
    });
    SetTimer(0, 0, 40, [](HWND, UINT, UINT id, DWORD) {
        KillTimer(0, id);
        Copy(current->screen(), *moved);
    });
    run(100);
    ASSERT_EQ(Commands(), std::vector<std::string>{"SC_KEYMENU"});

    std::vector<user::SystemMenuItem> items = user::SystemMenuItems(window);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_STREQ(items[0].text, "&Move");
    EXPECT_STREQ(items[1].text, "&Close");
    EXPECT_TRUE(items[1].grayed);
    EXPECT_EQ(items[2].command, 0u);
    EXPECT_STREQ(items[3].text, "S&witch To...");

    // Below the box: a white menu with a black frame; the first item lit, then the second.
    gdi::look::FrameParts parts = gdi::look::DialogFrameParts(gdi::Rect{100, 100, 400, 300}, true, true);
    int left = parts.systemMenu.left;
    int top = parts.systemMenu.bottom;
    EXPECT_EQ(atOpen.pixel(left, top + 5), gdi::look::kWindowFrame);
    EXPECT_EQ(atOpen.pixel(left + 3, top + 3), gdi::look::kHighlight) << "Move is selected";
    int secondItem = top + 1 + gdi::CaptionFont().height() + 4 + 3;
    EXPECT_EQ(atOpen.pixel(left + 3, secondItem), gdi::look::kWindow);
    EXPECT_EQ(atDown.pixel(left + 3, top + 3), gdi::look::kWindow);
    EXPECT_EQ(atDown.pixel(left + 3, secondItem), gdi::look::kHighlight) << "Close is selected";
    // Close is greyed: no black text on its band, grey text there.
    bool grey = false, black = false;
    for (int y = secondItem - 2; y < secondItem + gdi::CaptionFont().height(); ++y)
        for (int x = left + 2; x < left + 100; ++x) {
            grey |= atOpen.pixel(x, y) == gdi::look::kGrayText;
            black |= atOpen.pixel(x, y) == gdi::look::kWindowText;
        }
    EXPECT_TRUE(grey);
    EXPECT_FALSE(black);
    EXPECT_NE(atOpen, before);
    EXPECT_EQ(session.screen(), before);

    // The points the pointer cases click: the box, and the band of Close.
    EXPECT_TRUE(user::InSystemMenuBox(window, 110, 110));
    EXPECT_LT(130, left + 100);
    EXPECT_LT(top + 1 + gdi::CaptionFont().height() + 4, 150);
    EXPECT_GT(top + 1 + 2 * (gdi::CaptionFont().height() + 4), 150);
}

}  // namespace
