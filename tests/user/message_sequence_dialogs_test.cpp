// The messages of modal dialogs as they open and close, nested two deep with
// a message box on top, and the activation moving to a dialog and back to its
// owner; and DM_GETDEFID/DM_SETDEFID.
//
// Windows (Wine's tests of DialogBox, EndDialog and MessageBox): DialogBox
// disables the owner (WM_ENABLE 0), creates the dialog and its controls,
// sends WM_INITDIALOG naming the first tab stop, shows the dialog
// (WM_SHOWWINDOW 1), which activates it: the owner hears WM_NCACTIVATE 0 and
// WM_ACTIVATE WA_INACTIVE, the dialog WM_NCACTIVATE 1 and WM_ACTIVATE
// WA_ACTIVE, and the dialog's WM_ACTIVATE gives the focus to its first tab
// stop. Closing enables the owner again (WM_ENABLE 1) before the dialog goes,
// so that the owner is the window activated, and it is, with the focus,
// before the dialog hears WM_DESTROY; then its controls hear WM_DESTROY and
// WM_NCDESTROY, then the dialog WM_NCDESTROY.
//
// The platform hands WM_INITDIALOG to the dialog procedure itself, not
// through the dialog window's procedure, so the log does not see it: the
// procedures here record it where they hear it.
//
// Kept: WM_INITDIALOG, showing, enabling, activation, focus, WM_COMMAND and
// destruction. Left out: painting, WM_GETDLGCODE (the dialog manager asks it
// as often as it needs), creation (the controls are named only once made)
// and the pointer's messages.
#include "resources/resource_ids.h"
#include "support/message_sequence.h"
#include "support/session.h"

#include <gtest/gtest.h>

namespace {

const std::set<UINT> kKept{WM_INITDIALOG, WM_SHOWWINDOW, WM_ENABLE,  WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP,
                           WM_SETFOCUS,   WM_KILLFOCUS,  WM_COMMAND, WM_DESTROY,    WM_NCDESTROY};

Sequence* g_sequence = nullptr;

LRESULT PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}

// The inner dialog: its OK shows a message box, and closes the dialog when the box is gone.
BOOL InnerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        g_sequence->nameDialog(dialog, "inner",
                               {{IDOK, "inner.ok"}, {IDC_PROMPTICON, "inner.icon"}, {-1, "inner.text"}});
        user::MessageLog::Record(dialog, message, wParam, lParam);
        return TRUE;
    case WM_ACTIVATE:
        // The message box is named when it takes the activation (not outer,
        // inner's owner, which takes it back as inner closes).
        if (LOWORD(wParam) == WA_INACTIVE && LOWORD(lParam) && LOWORD(lParam) != GetParent(dialog)) {
            g_sequence->nameDialog(LOWORD(lParam), "box", {{IDOK, "box.ok"}, {20, "box.icon"}, {-1, "box.text"}});
        }
        return FALSE;
    case WM_COMMAND:
        g_sequence->cut(true);
        if (wParam == IDOK) {
            MessageBox(dialog, "Shown", "Box", MB_OK);
            g_sequence->cut();
            EndDialog(dialog, 2);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

// The outer dialog: its OK opens the inner one, Escape closes it.
BOOL OuterProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        g_sequence->nameDialog(dialog, "outer",
                               {{IDOK, "outer.ok"}, {IDC_PROMPTICON, "outer.icon"}, {-1, "outer.text"}});
        user::MessageLog::Record(dialog, message, wParam, lParam);
        return TRUE;
    case WM_COMMAND:
        g_sequence->cut(true);
        if (wParam == IDOK)
            DialogBox(platform::kInstance, MAKEINTRESOURCE(IDD_INVALIDPASSWORD), dialog, InnerProc);
        else
            EndDialog(dialog, 1);
        return TRUE;
    default:
        return FALSE;
    }
}

TEST(MessageSequenceDialogs, TwoDeepWithAMessageBoxOnTop)
{
    // Enter on the outer OK opens the inner dialog; Enter on its OK, the box;
    // Enter closes the box, and the inner dialog with it; Escape the outer one.
    HeadlessSession session{SessionOptions{.trace = false,
                                           .script = "10 key Return\n20 key Return\n30 key Return\n40 key Escape\n"}};
    WNDCLASS plain{};
    plain.lpfnWndProc = PlainProc;
    plain.lpszClassName = "Plain";
    RegisterClass(&plain);
    Sequence sequence{kKept};
    g_sequence = &sequence;
    HWND top = CreateWindow("Plain", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, 0, 0, nullptr);
    sequence.name(top, "top");
    sequence.take();
    EXPECT_EQ(DialogBox(platform::kInstance, MAKEINTRESOURCE(IDD_INVALIDPASSWORD), top, OuterProc), 1);
    sequence.cut();
    g_sequence = nullptr;

    struct Row {
        const char* action;
        std::vector<std::string> heard;
    };
    const std::vector<Row> rows{
        // EnableWindow takes the focus from the window it disables. The
        // focus given after WM_INITDIALOG activates the dialog while it is
        // still hidden, as in Windows; DialogBox shows it after.
        {"DialogBox opens outer over top",
         {"top WM_KILLFOCUS 0", "top WM_ENABLE 0", "outer.icon WM_SHOWWINDOW 1", "outer.text WM_SHOWWINDOW 1",
          "outer.ok WM_SHOWWINDOW 1", "outer WM_INITDIALOG outer.ok", "top WM_NCACTIVATE 0",
          "top WM_ACTIVATE WA_INACTIVE outer", "outer WM_NCACTIVATE 1", "outer WM_ACTIVATE WA_ACTIVE top",
          "outer.ok WM_SETFOCUS 0", "outer WM_SHOWWINDOW 1"}},
        {"Enter on outer's OK: DialogBox opens inner over outer",
         {"outer WM_COMMAND 1 outer.ok 0", "outer WM_ENABLE 0", "inner.icon WM_SHOWWINDOW 1",
          "inner.text WM_SHOWWINDOW 1", "inner.ok WM_SHOWWINDOW 1", "inner WM_INITDIALOG inner.ok",
          "outer WM_NCACTIVATE 0", "outer WM_ACTIVATE WA_INACTIVE inner", "inner WM_NCACTIVATE 1",
          "inner WM_ACTIVATE WA_ACTIVE outer", "outer.ok WM_KILLFOCUS inner.ok", "inner.ok WM_SETFOCUS outer.ok",
          "inner WM_SHOWWINDOW 1"}},
        // The box is built before it disables its owner; it is shown, not
        // focused, before it is active, so the activation comes with the
        // showing. Closing, the box passes the activation back to inner
        // before it is destroyed, and the focus goes with it.
        {"Enter on inner's OK: a message box over inner, and Enter on the box's OK closes it",
         {"inner WM_COMMAND 1 inner.ok 0", "box.text WM_SHOWWINDOW 1", "box.ok WM_SHOWWINDOW 1", "inner WM_ENABLE 0",
          "box WM_SHOWWINDOW 1", "inner WM_NCACTIVATE 0", "inner WM_ACTIVATE WA_INACTIVE box", "box WM_NCACTIVATE 1",
          "box WM_ACTIVATE WA_ACTIVE inner", "inner.ok WM_KILLFOCUS box.ok", "box.ok WM_SETFOCUS inner.ok",
          "box WM_COMMAND 1 box.ok 0", "inner WM_ENABLE 1", "box WM_NCACTIVATE 0", "box WM_ACTIVATE WA_INACTIVE inner",
          "inner WM_NCACTIVATE 1", "inner WM_ACTIVATE WA_ACTIVE box", "box.ok WM_KILLFOCUS inner.ok",
          "inner.ok WM_SETFOCUS box.ok", "box WM_DESTROY", "box.text WM_DESTROY", "box.text WM_NCDESTROY",
          "box.ok WM_DESTROY", "box.ok WM_NCDESTROY", "box WM_NCDESTROY"}},
        // EndDialog only marks the dialog; DialogBox enables the owner again
        // and then destroys the dialog, which first activates the owner.
        {"EndDialog closes inner",
         {"outer WM_ENABLE 1", "inner WM_NCACTIVATE 0", "inner WM_ACTIVATE WA_INACTIVE outer", "outer WM_NCACTIVATE 1",
          "outer WM_ACTIVATE WA_ACTIVE inner", "inner.ok WM_KILLFOCUS outer.ok", "outer.ok WM_SETFOCUS inner.ok",
          "inner WM_DESTROY", "inner.icon WM_DESTROY", "inner.icon WM_NCDESTROY", "inner.text WM_DESTROY",
          "inner.text WM_NCDESTROY", "inner.ok WM_DESTROY", "inner.ok WM_NCDESTROY", "inner WM_NCDESTROY"}},
        // Escape is IDCANCEL, from no control: the dialog has no Cancel button.
        // The owner, a plain window, takes the focus itself when activated.
        {"Escape: EndDialog closes outer",
         {"outer WM_COMMAND 2 0 0", "top WM_ENABLE 1", "outer WM_NCACTIVATE 0", "outer WM_ACTIVATE WA_INACTIVE top",
          "top WM_NCACTIVATE 1", "top WM_ACTIVATE WA_ACTIVE outer", "outer.ok WM_KILLFOCUS top",
          "top WM_SETFOCUS outer.ok", "outer WM_DESTROY", "outer.icon WM_DESTROY", "outer.icon WM_NCDESTROY",
          "outer.text WM_DESTROY", "outer.text WM_NCDESTROY", "outer.ok WM_DESTROY", "outer.ok WM_NCDESTROY",
          "outer WM_NCDESTROY"}},
    };
    ASSERT_EQ(sequence.rows().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(sequence.rows()[i], rows[i].heard) << rows[i].action;
}


// DM_GETDEFID and DM_SETDEFID, sent while the change-password dialog
// initialises, then Enter in the Old field, which presses the default.
//
// Windows: DM_GETDEFID answers the default id in the low word and
// DC_HASDEFID in the high word. DM_SETDEFID keeps the id whatever control it
// names; when it names a push button, the old default push button hears
// BM_SETSTYLE BS_PUSHBUTTON and the new one BM_SETSTYLE BS_DEFPUSHBUTTON, and
// it answers TRUE; when it names another control it changes no style and
// answers FALSE. Enter outside a push button sends WM_COMMAND with the id.
struct DefIdRow {
    const char* action;
    UINT message;
    WPARAM wParam;
    LRESULT answer;
    std::vector<std::string> heard;
};

const std::vector<DefIdRow> kDefIdRows{
    {"DM_GETDEFID: OK", DM_GETDEFID, 0, MAKELONG(IDOK, DC_HASDEFID), {"dialog DM_GETDEFID"}},
    {"DM_SETDEFID Help: the border moves from OK to Help",
     DM_SETDEFID,
     IDC_PASSWORDHELP,
     TRUE,
     {"dialog DM_SETDEFID 109", "ok BM_SETSTYLE 0", "help BM_SETSTYLE 1"}},
    {"DM_GETDEFID: Help", DM_GETDEFID, 0, MAKELONG(IDC_PASSWORDHELP, DC_HASDEFID), {"dialog DM_GETDEFID"}},
    {"DM_SETDEFID the New field: no style changes", DM_SETDEFID, IDC_NEWPASSWORD, FALSE, {"dialog DM_SETDEFID 105"}},
    {"DM_GETDEFID: the New field", DM_GETDEFID, 0, MAKELONG(IDC_NEWPASSWORD, DC_HASDEFID), {"dialog DM_GETDEFID"}},
    {"DM_SETDEFID Help again: it has the border already", DM_SETDEFID, IDC_PASSWORDHELP, TRUE,
     {"dialog DM_SETDEFID 109"}},
};

std::vector<LRESULT> g_answers;

BOOL DefIdProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        g_sequence->nameDialog(dialog, "dialog", {{IDOK, "ok"}, {IDC_PASSWORDHELP, "help"}, {IDCANCEL, "cancel"},
                                                  {IDC_OLDPASSWORD, "old"}, {IDC_NEWPASSWORD, "new"}});
        g_sequence->take();
        for (const DefIdRow& row : kDefIdRows) {
            g_answers.push_back(SendMessage(dialog, row.message, row.wParam, 0));
            g_sequence->cut();
        }
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDCANCEL)
            EndDialog(dialog, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

TEST(MessageSequenceDialogs, DefaultIds)
{
    HeadlessSession session{SessionOptions{.trace = false, .script = "10 key Return\n20 key Escape\n"}};
    Sequence sequence{{DM_GETDEFID, DM_SETDEFID, BM_SETSTYLE, WM_COMMAND}};
    g_sequence = &sequence;
    g_answers.clear();
    {
        Sequence::CutAtInput cutting{sequence};
        DialogBox(platform::kInstance, MAKEINTRESOURCE(IDD_CHANGEPASSWORD), 0, DefIdProc);
    }
    sequence.cut();
    g_sequence = nullptr;

    // The rows sent, the dialog opening, Enter and Escape.
    ASSERT_EQ(sequence.rows().size(), kDefIdRows.size() + 3);
    for (std::size_t i = 0; i < kDefIdRows.size(); ++i) {
        EXPECT_EQ(sequence.rows()[i], kDefIdRows[i].heard) << kDefIdRows[i].action;
        EXPECT_EQ(g_answers[i], kDefIdRows[i].answer) << kDefIdRows[i].action;
    }
    // The Old field takes the focus as the dialog opens (EM_SETSEL shares
    // DM_SETDEFID's number, so it is kept too).
    EXPECT_EQ(sequence.rows()[kDefIdRows.size()],
              (std::vector<std::string>{"dialog WM_COMMAND 104 old 256", "old EM_SETSEL 0 0 65535"}))
        << "the dialog opens";
    EXPECT_EQ(sequence.rows()[kDefIdRows.size() + 1],
              (std::vector<std::string>{"dialog DM_GETDEFID", "dialog WM_COMMAND 109 help 0"}))
        << "Enter in the Old field presses the default, Help";
    // Going, the dialog takes the focus from the Old field, which tells it so (EN_KILLFOCUS).
    EXPECT_EQ(sequence.rows()[kDefIdRows.size() + 2],
              (std::vector<std::string>{"dialog WM_COMMAND 2 cancel 0", "dialog WM_COMMAND 104 old 512"}))
        << "Escape";
}

}  // namespace
