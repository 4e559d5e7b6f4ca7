/*
 * Runs the dialog that sets or changes the saver's password. The stored form, read at
 * WM_INITDIALOG, picks the mode: with a password stored, the new fields stay closed until the old
 * one has text; with none, the old field is disabled instead. Notifications from the edit fields
 * then keep the controls in step, and OK checks the entries, ends the dialog and stores the new
 * form. The control handles and the stored form are shared by the whole file, so StartDialog must
 * run before the other handlers.
 */
#include "host/entry.h"
#include "host/exports.h"
#include "password/password.h"
#include "password/unlock.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"
#include "settings/texts.h"

namespace {

constexpr DWORD PasswordHelpContext = 9000;

// The stored form, read once when the dialog starts; its first byte decides the mode.
char StoredPassword[PasswordBufferSize];
HWND OldFieldWindow;
HWND NewFieldWindow;
HWND RetypeFieldWindow;
HWND OkButton;
HWND OldLabelWindow;
HWND NewLabelWindow;
HWND RetypeLabelWindow;

}  // namespace

// Nonzero once help was started; it outlives the dialog.
WORD HelpStarted = 0;

namespace {

// Normalising keeps the length and writes no zero byte, so typed text never turns into an empty
// form that would read as set mode.
bool ChangeMode() { return StoredPassword[0] != 0; }

void EnableNewFields(BOOL enable)
{
    EnableWindow(NewFieldWindow, enable);
    EnableWindow(NewLabelWindow, enable);
    EnableWindow(RetypeFieldWindow, enable);
    EnableWindow(RetypeLabelWindow, enable);
}

void StartDialog(HWND dialog)
{
    OldFieldWindow = GetDlgItem(dialog, IDC_OLDPASSWORD);
    NewFieldWindow = GetDlgItem(dialog, IDC_NEWPASSWORD);
    RetypeFieldWindow = GetDlgItem(dialog, IDC_RETYPEPASSWORD);
    OkButton = GetDlgItem(dialog, IDOK);
    OldLabelWindow = GetDlgItem(dialog, IDC_OLDLABEL);
    NewLabelWindow = GetDlgItem(dialog, IDC_NEWLABEL);
    RetypeLabelWindow = GetDlgItem(dialog, IDC_RETYPELABEL);
    // The limits are posted, so they take effect only when the message loop runs, after this
    // set-up.
    PostMessage(OldFieldWindow, EM_LIMITTEXT, PasswordMaxLength, 0);
    PostMessage(NewFieldWindow, EM_LIMITTEXT, PasswordMaxLength, 0);
    PostMessage(RetypeFieldWindow, EM_LIMITTEXT, PasswordMaxLength, 0);
    ReadStoredPassword(StoredPassword);
    if (ChangeMode()) {
        EnableNewFields(FALSE);
        SetFocus(OldFieldWindow);
    } else {
        EnableWindow(OldFieldWindow, FALSE);
        EnableWindow(OldLabelWindow, FALSE);
        // OK is about to be disabled, so Enter is given to Cancel until NewFieldChanged makes OK
        // the default again.
        SendMessage(dialog, DM_SETDEFID, IDCANCEL, 0);
        EnableWindow(OkButton, FALSE);
        SetFocus(NewFieldWindow);
    }
}

// Text in the old-password field opens the fields of the new password.
void OldFieldChanged(HWND dialog)
{
    char text[PasswordBufferSize];
    GetDlgItemText(dialog, IDC_OLDPASSWORD, text, PasswordBufferSize);
    EnableNewFields(text[0] != 0);
    WipePassword(text, PasswordBufferSize);
}

// In set mode, OK can be pressed, and is the default, only while the new password has text.
void NewFieldChanged(HWND dialog)
{
    char text[PasswordBufferSize];
    GetDlgItemText(dialog, IDC_NEWPASSWORD, text, PasswordBufferSize);
    if (ChangeMode()) {
        // When a password is being changed, an empty new one may be confirmed too: it matches an
        // empty retyped field and goes to WriteStoredPassword as empty text.
        EnableWindow(OkButton, TRUE);
    } else {
        SendMessage(dialog, DM_SETDEFID, text[0] ? IDOK : IDCANCEL, 0);
        EnableWindow(OkButton, text[0] ? TRUE : FALSE);
    }
    WipePassword(text, PasswordBufferSize);
}

void QuitHelp(HWND dialog)
{
    if (HelpStarted)
        WinHelp(dialog, HelpFile, HELP_QUIT, 0);
}

BOOL Confirm(HWND dialog)
{
    char oldPassword[PasswordBufferSize];
    char newPassword[PasswordBufferSize];
    char retyped[PasswordBufferSize];
    GetDlgItemText(dialog, IDC_OLDPASSWORD, oldPassword, PasswordBufferSize);
    NormalizePassword(oldPassword);
    GetDlgItemText(dialog, IDC_NEWPASSWORD, newPassword, PasswordBufferSize);
    GetDlgItemText(dialog, IDC_RETYPEPASSWORD, retyped, PasswordBufferSize);
    auto wipe = [&] {
        WipePassword(oldPassword, PasswordBufferSize);
        WipePassword(newPassword, PasswordBufferSize);
        WipePassword(retyped, PasswordBufferSize);
    };
    if (ChangeMode() && lstrcmpi(oldPassword, StoredPassword) != 0) {
        // Wiped before the message box, which waits for the user, so that the typed text does not
        // stay in memory meanwhile.
        wipe();
        MessageBox(dialog, WrongOldPasswordText, ChangePasswordCaption, MB_OK | MB_ICONHAND);
        SetDlgItemText(dialog, IDC_NEWPASSWORD, "");
        SetDlgItemText(dialog, IDC_RETYPEPASSWORD, "");
        // Emptying the old field notifies the dialog, and OldFieldChanged then closes the new
        // fields again.
        SetDlgItemText(dialog, IDC_OLDPASSWORD, "");
        SetFocus(OldFieldWindow);
        return FALSE;
    }
    // Both texts are still as typed here; normalising only one of them first would make equal
    // entries differ. Case is ignored, as the stored form is upper-cased anyway.
    if (lstrcmpi(newPassword, retyped) != 0) {
        wipe();
        MessageBox(dialog, MismatchText, ChangePasswordCaption, MB_OK | MB_ICONHAND);
        SetDlgItemText(dialog, IDC_NEWPASSWORD, "");
        SetDlgItemText(dialog, IDC_RETYPEPASSWORD, "");
        SetFocus(NewFieldWindow);
        return FALSE;
    }
    // EndDialog only marks the dialog as finished; the window lasts until the dialog procedure
    // returns, so QuitHelp can still use its handle.
    EndDialog(dialog, 1);
    NormalizePassword(newPassword);
    WriteStoredPassword(newPassword);
    wipe();
    QuitHelp(dialog);
    return TRUE;
}

void Help(HWND dialog)
{
    // Keeps the result of the latest call, which QuitHelp reads to decide whether there is help to
    // close.
    HelpStarted = static_cast<WORD>(WinHelp(dialog, HelpFile, HELP_CONTEXT, PasswordHelpContext));
    if (!HelpStarted)
        MessageBox(dialog, HelpFailText, SaverTitle, MB_OK);
}

}  // namespace

BOOL DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        StartDialog(dialog);
        // FALSE keeps the focus that StartDialog set; TRUE would let the dialog manager set it to
        // its own choice.
        return FALSE;
    }
    // A HelpMessage of 0 must not match, or a WM_NULL message would open help.
    if (HelpMessage && message == HelpMessage) {
        Help(dialog);
        return FALSE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    // Only the control id counts: every notification of a field runs its handling.
    if (wParam == IDC_PASSWORDHELP) {
        Help(dialog);
        return FALSE;
    }
    if (wParam > IDC_PASSWORDHELP)
        return FALSE;
    switch (wParam) {
    case IDOK:
        return Confirm(dialog);
    case IDCANCEL:
        EndDialog(dialog, 0);
        QuitHelp(dialog);
        return FALSE;
    case IDC_OLDPASSWORD:
        OldFieldChanged(dialog);
        return FALSE;
    case IDC_NEWPASSWORD:
        NewFieldChanged(dialog);
        return FALSE;
    default:
        return FALSE;
    }
}
