// The messages of the dialog manager's keyboard and mouse moves in the
// change-password dialog: focus moves by Tab, Shift+Tab, the arrow keys,
// mnemonics and a click, and Enter with the default button, with another
// push button focused and with the focus in an edit field.
//
// The dialog, in tab order: the Old, New and Retype fields (each after its
// label, which starts a group), OK (the default), Help and Cancel, the last
// three in the Retype label's group.
//
// Windows (IsDialogMessage): Tab and Shift+Tab move to the next and previous
// tab stop, round the end; the arrows move within the group, round its
// ends, passing over what cannot take the focus; a focus move by the dialog
// manager selects the whole text of an edit field (EM_SETSEL 0 to the end);
// Alt with a label's mnemonic focuses the control after the label, and a
// button's mnemonic clicks it; Enter sends WM_COMMAND with the focused push
// button's id, or else with the default id that DM_GETDEFID answers; the
// focus moves as WM_KILLFOCUS to the old control, naming the new one, then
// WM_SETFOCUS to the new one, naming the old.
//
// Kept: focus, EM_SETSEL, WM_COMMAND, the button messages of the clicks and
// DM_GETDEFID. Left out: the keys themselves, painting, WM_GETDLGCODE and
// the pointer's WM_SETCURSOR and WM_MOUSEMOVE.
//
// Where the platform knowingly differs from Windows: Windows moves the
// default border to a push button that takes the focus (BM_SETSTYLE to it
// and to the default button); the platform leaves the border on the
// default button, so no BM_SETSTYLE appears here, and Enter on a focused
// push button presses it all the same. The platform selects an edit field's
// text after giving it the focus; Wine's dialog manager sends EM_SETSEL
// before SetFocus. Edit fields tell the dialog of the focus by WM_COMMAND
// EN_SETFOCUS (256) and EN_KILLFOCUS (512).
#include "resources/resource_ids.h"
#include "support/message_sequence.h"
#include "support/session.h"

#include <gtest/gtest.h>

namespace {

const std::set<UINT> kKept{WM_SETFOCUS,    WM_KILLFOCUS, EM_SETSEL,  WM_COMMAND,
                           WM_LBUTTONDOWN, WM_LBUTTONUP, DM_GETDEFID, BM_SETSTYLE};

Sequence* g_sequence = nullptr;

BOOL ChangePasswordProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        g_sequence->nameDialog(dialog, "dialog",
                               {{IDC_OLDLABEL, "old.label"},
                                {IDC_OLDPASSWORD, "old"},
                                {IDC_NEWLABEL, "new.label"},
                                {IDC_NEWPASSWORD, "new"},
                                {IDC_RETYPELABEL, "retype.label"},
                                {IDC_RETYPEPASSWORD, "retype"},
                                {IDOK, "ok"},
                                {IDC_PASSWORDHELP, "help"},
                                {IDCANCEL, "cancel"}});
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDCANCEL)
            EndDialog(dialog, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

struct KeyRow {
    const char* input;  // a line of the input script, without its time
    std::vector<std::string> heard;
};

TEST(MessageSequenceKeyboard, FocusMovesAndEnter)
{
    const std::vector<KeyRow> rows{
        // Tab: Old, New, Retype, OK.
        {"key Tab",
         {"old WM_KILLFOCUS new", "dialog WM_COMMAND 104 old 512", "new WM_SETFOCUS old",
          "dialog WM_COMMAND 105 new 256", "new EM_SETSEL 0 0 65535"}},
        {"key Tab",
         {"new WM_KILLFOCUS retype", "dialog WM_COMMAND 105 new 512", "retype WM_SETFOCUS new",
          "dialog WM_COMMAND 106 retype 256", "retype EM_SETSEL 0 0 65535"}},
        {"key Tab", {"retype WM_KILLFOCUS ok", "dialog WM_COMMAND 106 retype 512", "ok WM_SETFOCUS retype"}},
        // The arrows within the last group: OK, Help, Cancel and back; Up from OK is Retype.
        {"key Right", {"ok WM_KILLFOCUS help", "help WM_SETFOCUS ok"}},
        {"key Down", {"help WM_KILLFOCUS cancel", "cancel WM_SETFOCUS help"}},
        {"key Left", {"cancel WM_KILLFOCUS help", "help WM_SETFOCUS cancel"}},
        {"key Up", {"help WM_KILLFOCUS ok", "ok WM_SETFOCUS help"}},
        {"key Up",
         {"ok WM_KILLFOCUS retype", "retype WM_SETFOCUS ok", "dialog WM_COMMAND 106 retype 256",
          "retype EM_SETSEL 0 0 65535"}},
        // Shift+Tab back to Old, and round the end to Cancel.
        {"key Shift+Tab",
         {"retype WM_KILLFOCUS new", "dialog WM_COMMAND 106 retype 512", "new WM_SETFOCUS retype",
          "dialog WM_COMMAND 105 new 256", "new EM_SETSEL 0 0 65535"}},
        {"key Shift+Tab",
         {"new WM_KILLFOCUS old", "dialog WM_COMMAND 105 new 512", "old WM_SETFOCUS new",
          "dialog WM_COMMAND 104 old 256", "old EM_SETSEL 0 0 65535"}},
        {"key Shift+Tab", {"old WM_KILLFOCUS cancel", "dialog WM_COMMAND 104 old 512", "cancel WM_SETFOCUS old"}},
        // Down from Cancel goes round the group to its start, passing over the label.
        {"key Down",
         {"cancel WM_KILLFOCUS retype", "retype WM_SETFOCUS cancel", "dialog WM_COMMAND 106 retype 256",
          "retype EM_SETSEL 0 0 65535"}},
        // Alt+N: the New label's mnemonic focuses the field after it; Alt+H clicks Help.
        {"key Alt+N",
         {"retype WM_KILLFOCUS new", "dialog WM_COMMAND 106 retype 512", "new WM_SETFOCUS retype",
          "dialog WM_COMMAND 105 new 256", "new EM_SETSEL 0 0 65535"}},
        {"key Alt+H",
         {"help WM_LBUTTONDOWN 0,0", "new WM_KILLFOCUS help", "dialog WM_COMMAND 105 new 512", "help WM_SETFOCUS new",
          "help WM_LBUTTONUP 0,0", "dialog WM_COMMAND 109 help 0"}},
        // A click on the Old field (id 104): the field focuses itself, no EM_SETSEL.
        {"item 104",
         {"old WM_LBUTTONDOWN 59,11", "help WM_KILLFOCUS old", "old WM_SETFOCUS help", "dialog WM_COMMAND 104 old 256",
          "old WM_LBUTTONUP 59,11"}},
        // Enter in an edit field: the default button, by DM_GETDEFID.
        {"key Return", {"dialog DM_GETDEFID", "dialog WM_COMMAND 1 ok 0"}},
        // To Help (Shift+Tab to Cancel, Left): Enter presses Help. Up to OK: Enter
        // presses OK as the focused push button, without asking DM_GETDEFID.
        {"key Shift+Tab", {"old WM_KILLFOCUS cancel", "dialog WM_COMMAND 104 old 512", "cancel WM_SETFOCUS old"}},
        {"key Left", {"cancel WM_KILLFOCUS help", "help WM_SETFOCUS cancel"}},
        {"key Return", {"dialog WM_COMMAND 109 help 0"}},
        {"key Up", {"help WM_KILLFOCUS ok", "ok WM_SETFOCUS help"}},
        {"key Return", {"dialog WM_COMMAND 1 ok 0"}},
        // Escape is Cancel; the dialog, going, takes the focus from OK first.
        {"key Escape", {"dialog WM_COMMAND 2 cancel 0", "ok WM_KILLFOCUS 0"}},
    };
    std::string script;
    for (std::size_t i = 0; i < rows.size(); ++i)
        script += std::to_string(10 * (i + 1)) + " " + rows[i].input + "\n";
    HeadlessSession session{SessionOptions{.trace = false, .script = script}};
    Sequence sequence{kKept};
    g_sequence = &sequence;
    {
        Sequence::CutAtInput cutting{sequence};
        EXPECT_EQ(DialogBox(platform::kInstance, MAKEINTRESOURCE(IDD_CHANGEPASSWORD), 0, ChangePasswordProc), 0);
    }
    sequence.cut();
    g_sequence = nullptr;

    // The first row is the dialog opening, before any input.
    ASSERT_EQ(sequence.rows().size(), rows.size() + 1);
    EXPECT_EQ(sequence.rows()[0],
              (std::vector<std::string>{"old WM_SETFOCUS 0", "dialog WM_COMMAND 104 old 256",
                                        "old EM_SETSEL 0 0 65535"}))
        << "the dialog opens";
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(sequence.rows()[i + 1], rows[i].heard) << "row " << i + 1 << ": " << rows[i].input;
}

}  // namespace
