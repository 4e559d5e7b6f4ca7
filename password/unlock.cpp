#include "password/unlock.h"

#include "host/exports.h"
#include "password/password.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"
#include "settings/texts.h"

char SaverTitle[SaverTitleSize] = "Pockmarks";
WORD NoticeUp = 0;
WORD NoticeEnding = 0;

namespace {

// Builds the prompt up: its icon and caption, centred on the screen, the field
// limited to a password's length, shown at once and with Close greyed.
void InitPrompt(HWND dialog)
{
    SendDlgItemMessage(dialog, IDC_PROMPTICON, STM_SETICON, LoadIcon(0, IDI_EXCLAMATION), 0);
    SetWindowText(dialog, SaverTitle);
    RECT r;
    GetWindowRect(dialog, &r);
    // Width, then height: arguments would be read in no fixed order.
    const std::int16_t W = static_cast<std::int16_t>(GetSystemMetrics(SM_CXSCREEN));
    const std::int16_t H = static_cast<std::int16_t>(GetSystemMetrics(SM_CYSCREEN));
    POINT origin = CentredOrigin(r, W, H);
    MoveWindow(dialog, origin.x, origin.y, r.right - r.left, r.bottom - r.top, FALSE);
    PostMessage(GetDlgItem(dialog, IDC_PASSWORD), EM_LIMITTEXT, PasswordMaxLength, 0);
    ShowWindow(dialog, SW_SHOWNORMAL);
    EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_GRAYED | MF_DISABLED);
}

// OK in the prompt: the typed password, normalised, against the stored form.
BOOL ConfirmPassword(HWND dialog)
{
    char typed[PasswordBufferSize];
    char stored[PasswordBufferSize];
    GetDlgItemText(dialog, IDC_PASSWORD, typed, PasswordBufferSize);
    ReadStoredPassword(stored);
    NormalizePassword(typed);
    bool right = lstrcmpi(stored, typed) == 0;
    WipePassword(typed, PasswordBufferSize);
    WipePassword(stored, PasswordBufferSize);
    if (right) {
        EndDialog(dialog, 1);
        return TRUE;
    }
    NoticeUp = 1;
    HINSTANCE instance = GetWindowWord(dialog, GWW_HINSTANCE);
    FARPROC notice = MakeProcInstance((FARPROC)DLGINVALIDPASSWORD, instance);
    DialogBox(instance, MAKEINTRESOURCE(IDD_INVALIDPASSWORD), dialog, (DLGPROC)notice);
    FreeProcInstance(notice);
    NoticeUp = 0;
    GetSystemMenu(dialog, TRUE);
    EndDialog(dialog, 0);
    return FALSE;
}

}  // namespace

POINT CentredOrigin(const RECT& r, std::int16_t W, std::int16_t H)
{
    std::int16_t x = static_cast<std::int16_t>(W / 2 + static_cast<std::int16_t>(r.left - r.right) / 2);
    std::int16_t y = static_cast<std::int16_t>(H / 2 + static_cast<std::int16_t>(r.top - r.bottom) / 2);
    return POINT{x, y};
}

std::int16_t RequestUnlock(HWND window)
{
    HINSTANCE instance = GetWindowWord(window, GWW_HINSTANCE);
    if (ReadProtection() == 0)
        return 1;
    FARPROC prompt = MakeProcInstance((FARPROC)DLGGETPASSWORD, instance);
    if (!prompt)
        return 0;
    int result = DialogBox(instance, MAKEINTRESOURCE(IDD_PASSWORDPROMPT), window, (DLGPROC)prompt);
    FreeProcInstance(prompt);
    return result == -1 ? 0 : static_cast<std::int16_t>(result);
}

BOOL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
        // The prompt holds on to the activation, unless its own notice takes it.
        return wParam == 0 && NoticeUp == 0 ? TRUE : FALSE;
    case WM_INITDIALOG:
        InitPrompt(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (wParam) {
        case IDOK:
            return ConfirmPassword(dialog);
        case IDCANCEL:
            // Cancel or Escape: the saver stays.
            GetSystemMenu(dialog, TRUE);
            EndDialog(dialog, 0);
            return FALSE;
        default:
            return FALSE;
        }
    case WM_SYSCOMMAND:
        switch (wParam) {
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
            // No switching away, except from the notice.
            return NoticeUp == 0 ? TRUE : FALSE;
        case SC_CLOSE:
        case SC_TASKLIST:
        case SC_HOTKEY:
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

BOOL DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCACTIVATE:
        // The notice holds on to the activation until it is dismissed.
        return wParam == 0 && NoticeEnding == 0 ? TRUE : FALSE;
    case WM_INITDIALOG:
        NoticeEnding = 0;
        SendDlgItemMessage(dialog, IDC_PROMPTICON, STM_SETICON, LoadIcon(0, IDI_HAND), 0);
        ShowWindow(dialog, SW_SHOWNORMAL);
        SetWindowText(dialog, SaverTitle);
        return TRUE;
    case WM_COMMAND:
        // OK, Enter or Escape: the notice ends, and the prompt with it.
        NoticeEnding = 1;
        EndDialog(dialog, 1);
        return TRUE;
    case WM_SYSCOMMAND:
        switch (wParam) {
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
        case SC_TASKLIST:
        case SC_HOTKEY:
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}
