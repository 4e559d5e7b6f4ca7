// The dialog manager goes by what a control answers to WM_GETDLGCODE, not by
// its class: a control of a class of the program's own, put into a dialog,
// is passed over, selected, pressed, clicked by its mnemonic or left its keys
// by its answer alone.
#include "resources/resource_ids.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kNotice = IDD_INVALIDPASSWORD;  // a dialog of the module's resources: an icon, a text and OK (the default)
constexpr WORD kKnob = 50;

struct Plan {
    LRESULT code = 0;
    const char* text = "";
    bool makeDefault = false;
    std::vector<std::string> heard;  // by the knob, until Escape closes the dialog
    bool closing = false;
    std::vector<WPARAM> commands;    // to the dialog, Cancel left out
    LRESULT setDefId = -1;
};
Plan g;

std::string Hex(DWORD value)
{
    std::ostringstream out;
    out << "0x" << std::hex << std::uppercase << value;
    return out.str();
}

LRESULT KnobProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // What the dialog's closing does to the knob (the focus taken) is not the keys' doing.
    if (g.closing)
        return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_GETDLGCODE: return g.code;
    case WM_SETFOCUS: g.heard.push_back("WM_SETFOCUS"); break;
    case WM_KILLFOCUS: g.heard.push_back("WM_KILLFOCUS"); break;
    case WM_KEYDOWN: g.heard.push_back("WM_KEYDOWN " + Hex(wParam)); break;
    case WM_CHAR: g.heard.push_back("WM_CHAR " + Hex(wParam)); break;
    case WM_LBUTTONDOWN: g.heard.push_back("WM_LBUTTONDOWN"); break;
    case WM_LBUTTONUP: g.heard.push_back("WM_LBUTTONUP"); break;
    case EM_SETSEL: g.heard.push_back("EM_SETSEL " + Hex(static_cast<DWORD>(lParam))); break;
    case BM_SETSTYLE: g.heard.push_back("BM_SETSTYLE " + Hex(wParam)); break;
    default: break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

BOOL PlanDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        // The knob comes after OK in the tab order and in OK's group.
        CreateWindow("Knob", g.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 4, 4, 30, 12, dialog, kKnob, 0, nullptr);
        if (g.makeDefault)
            g.setDefId = SendMessage(dialog, DM_SETDEFID, kKnob, 0);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDCANCEL) {
            g.closing = true;
            EndDialog(dialog, 0);
        } else {
            g.commands.push_back(wParam);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

struct CodeCase {
    const char* name;
    LRESULT code;
    const char* text;
    const char* keys;  // script lines before the closing Escape
    std::vector<std::string> heard;
    std::vector<WPARAM> commands;
    bool makeDefault = false;
};

void PrintTo(const CodeCase& c, std::ostream* out) { *out << c.name; }

class DialogCode : public ::testing::TestWithParam<CodeCase> {
protected:
    DialogCode() : session{SessionOptions{.trace = false, .script = std::string(GetParam().keys) + "900 key Escape\n"}}
    {
        g = Plan{GetParam().code, GetParam().text, GetParam().makeDefault};
        WNDCLASS knobClass{};
        knobClass.lpfnWndProc = KnobProc;
        knobClass.lpszClassName = "Knob";
        RegisterClass(&knobClass);
    }
    HeadlessSession session;
};

// The focus starts on OK, the first tab stop.
TEST_P(DialogCode, DecidesWhatTheKeysDo)
{
    ASSERT_EQ(DialogBox(platform::kInstance, MAKEINTRESOURCE(kNotice), 0, PlanDialog), 0);
    EXPECT_EQ(g.heard, GetParam().heard);
    EXPECT_EQ(g.commands, GetParam().commands);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DialogCode,
    ::testing::Values(
        CodeCase{"StaticIsPassedByTab", DLGC_STATIC, "", "10 key Tab\n20 key Tab\n", {}, {}},
        // The arrows stop on any visible, enabled control of the group, one
        // that says it is static too, as GetNextDlgGroupItem does.
        CodeCase{"StaticIsAStopForTheArrows", DLGC_STATIC, "", "10 key Down\n20 key Up\n",
                 {"WM_SETFOCUS", "WM_KILLFOCUS"}, {}},
        // Selected before it takes the focus.
        CodeCase{"HasSetSelGetsAllItsTextSelected", DLGC_HASSETSEL, "", "10 key Tab\n",
                 {"EM_SETSEL 0xFFFF0000", "WM_SETFOCUS"}, {}},
        // Focused by Tab, it takes the default border too.
        CodeCase{"AFocusedPushButtonIsPressedByEnter", DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON, "",
                 "10 key Tab\n20 key Return\n", {"WM_SETFOCUS", "BM_SETSTYLE 0x1"}, {kKnob}},
        CodeCase{"WithAnyOtherControlFocusedEnterPressesTheDefault", DLGC_BUTTON, "", "10 key Tab\n20 key Return\n",
                 {"WM_SETFOCUS"}, {IDOK}},
        CodeCase{"WantTabKeepsTab", DLGC_WANTTAB, "", "10 key Tab\n20 key Tab\n",
                 {"WM_SETFOCUS", "WM_KEYDOWN 0x9", "WM_CHAR 0x9"}, {}},
        CodeCase{"WantArrowsKeepsTheArrows", DLGC_WANTARROWS, "", "10 key Tab\n20 key Down\n",
                 {"WM_SETFOCUS", "WM_KEYDOWN 0x28"}, {}},
        CodeCase{"WithoutItTheArrowsMoveOn", 0, "", "10 key Tab\n20 key Down\n", {"WM_SETFOCUS", "WM_KILLFOCUS"}, {}},
        CodeCase{"AButtonIsClickedByItsMnemonic", DLGC_BUTTON, "&Zap", "10 key Alt+Z\n",
                 {"WM_LBUTTONDOWN", "WM_LBUTTONUP"}, {}},
        CodeCase{"AButtonIsClickedByItsLetterAlone", DLGC_BUTTON, "&Zap", "10 key Z\n",
                 {"WM_LBUTTONDOWN", "WM_LBUTTONUP"}, {}},
        CodeCase{"WantCharsKeepsTheLetters", DLGC_BUTTON | DLGC_WANTCHARS, "&Zap", "10 key Tab\n20 key Z\n",
                 {"WM_SETFOCUS", "WM_KEYDOWN 0x5A", "WM_CHAR 0x7A"}, {}},
        // A static's mnemonic focuses it, then the next tab stop, OK, round the end.
        CodeCase{"AStaticIsFocusedByItsMnemonicThenPassesItOn", DLGC_STATIC, "&Zap", "10 key Alt+Z\n",
                 {"WM_SETFOCUS", "WM_KILLFOCUS"}, {}},
        CodeCase{"NeitherButtonNorStaticHasNoMnemonic", DLGC_WANTARROWS, "&Zap", "10 key Alt+Z\n", {}, {}},
        // DM_SETDEFID: a push button that is not the default gets the default
        // style, and OK, which was, becomes a plain push button and goes on
        // being pressed by Enter while it has the focus.
        CodeCase{"ANewDefaultPushButtonGetsTheDefaultStyle", DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON, "",
                 "10 key Return\n", {"BM_SETSTYLE 0x1"}, {IDOK}, true},
        // A control that is no push button keeps its style, but the id holds.
        CodeCase{"ADefaultIdOfAnotherControlKeepsItsStyle", DLGC_WANTCHARS, "", "10 key Tab\n20 key Return\n",
                 {"WM_SETFOCUS"}, {kKnob}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The answers of the DM_SETDEFID cases above: TRUE, a push button or not, as Windows answers.
TEST(DialogCodeDefault, SetDefIdAnswersTrueWhateverTheIdNames)
{
    for (LRESULT code : {static_cast<LRESULT>(DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON), static_cast<LRESULT>(DLGC_WANTCHARS)}) {
        HeadlessSession session{SessionOptions{.trace = false, .script = "900 key Escape\n"}};
        WNDCLASS knobClass{};
        knobClass.lpfnWndProc = KnobProc;
        knobClass.lpszClassName = "Knob";
        RegisterClass(&knobClass);
        g = Plan{code, "", true};
        DialogBox(platform::kInstance, MAKEINTRESOURCE(kNotice), 0, PlanDialog);
        EXPECT_EQ(g.setDefId, TRUE) << Hex(static_cast<DWORD>(code));
    }
}

}  // namespace
