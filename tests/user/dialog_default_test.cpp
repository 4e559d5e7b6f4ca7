// A dialog whose default push button is not OK: the dialog manager takes the
// default id from the template's BS_DEFPUSHBUTTON, DM_GETDEFID answers it,
// and Enter in an edit field presses that button, whichever it is.
#include "kernel/little_endian.h"
#include "kernel/module.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr WORD kDialog = 77;
constexpr WORD kField = 200;
constexpr WORD kApply = 300;

// A dialog template as the resource compiler writes it: an edit field (the
// first tab stop, so it takes the focus), then OK, Apply and Cancel, one of
// which is the default push button.
std::vector<BYTE> DialogWithDefault(WORD defaultId)
{
    std::vector<BYTE> t;
    auto word = [&](unsigned v) { kernel::AppendLittleWord(t, static_cast<std::uint16_t>(v)); };
    auto text = [&](const char* s) {
        t.insert(t.end(), s, s + std::char_traits<char>::length(s));
        t.push_back(0);
    };
    kernel::AppendLittleDword(t, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    t.push_back(4);  // controls
    for (unsigned v : {10, 10, 160, 60})
        word(v);
    text("");  // no menu
    text("");  // the dialog class
    text("Defaults");
    struct Control {
        WORD id;
        DWORD style;
        BYTE kind;  // 0x80 button, 0x81 edit
        const char* text;
        WORD x;
    };
    const Control controls[] = {{kField, WS_TABSTOP | WS_BORDER, 0x81, "", 4},
                                {IDOK, BS_PUSHBUTTON, 0x80, "OK", 40},
                                {kApply, BS_PUSHBUTTON, 0x80, "Apply", 80},
                                {IDCANCEL, BS_PUSHBUTTON, 0x80, "Cancel", 120}};
    for (const Control& c : controls) {
        for (unsigned v : {unsigned{c.x}, 30u, 34u, 14u, unsigned{c.id}})
            word(v);
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | c.style;
        if (c.id == defaultId)
            style |= BS_DEFPUSHBUTTON;
        kernel::AppendLittleDword(t, style);
        t.push_back(c.kind);
        text(c.text);
        t.push_back(0);  // no creation data
    }
    return t;
}

LRESULT g_defId = 0;
std::vector<WPARAM> g_commands;

BOOL RecordingDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        g_defId = SendMessage(dialog, DM_GETDEFID, 0, 0);
        return TRUE;
    case WM_COMMAND:
        // Only the buttons' presses; the edit field's notifications are not asked about.
        if (wParam != kField) {
            g_commands.push_back(wParam);
            EndDialog(dialog, static_cast<int>(wParam));
        }
        return TRUE;
    default:
        return FALSE;
    }
}

class DialogDefault : public ::testing::TestWithParam<WORD> {};

TEST_P(DialogDefault, EnterPressesTheTemplatesDefault)
{
    const WORD defaultId = GetParam();
    const std::vector<BYTE> bytes = DialogWithDefault(defaultId);
    const PLATFORMRESOURCE resources[] = {{RT_DIALOG, MAKEINTRESOURCE(kDialog), bytes.data(), bytes.size()}};
    const PLATFORMMODULE module{"Defaults", "", "WINDOWS", 0, 0, nullptr, 0, resources, 1, 0x030A};
    HeadlessSession session{SessionOptions{.trace = false, .script = "10 key Return\n20 key Escape\n", .module = &module}};
    g_defId = 0;
    g_commands.clear();
    EXPECT_EQ(DialogBox(platform::kInstance, MAKEINTRESOURCE(kDialog), 0, RecordingDialog), defaultId);
    EXPECT_EQ(g_defId, MAKELONG(defaultId, DC_HASDEFID));
    EXPECT_EQ(g_commands, std::vector<WPARAM>{defaultId});
}

INSTANTIATE_TEST_SUITE_P(Defaults, DialogDefault, ::testing::Values(WORD{IDOK}, kApply, WORD{IDCANCEL}),
                         [](const auto& info) {
                             return info.param == IDOK ? std::string("Ok")
                                    : info.param == IDCANCEL ? std::string("Cancel") : std::string("Apply");
                         });

}  // namespace
