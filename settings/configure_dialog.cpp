/*
 * Runs the configuration dialog as a modal box whose controls work on the global SaverSettings.
 * When the dialog opens, the record is filled again from the settings file and the controls are
 * set from the record. Scrolling and the protection box then change the record at once, while the
 * sound box is read only at OK. OK hands the values to WriteBackSettings; the password button
 * opens a second modal dialog owned by this one.
 */
#include "settings/configure_dialog.h"

#include "host/dismissal.h"
#include "host/entry.h"
#include "host/exports.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"
#include "settings/texts.h"

namespace {

constexpr std::int16_t LineStep = 1;
constexpr std::int16_t PageStep = 2;

void ShowHoles(HWND dialog)
{
    SetDlgItemInt(dialog, IDC_HOLESNUMBER, static_cast<UINT>(SaverSettings.holesPerCycle), FALSE);
    SetScrollPos(GetDlgItem(dialog, IDC_HOLESSCROLLBAR), SB_CTL, SaverSettings.holesPerCycle, TRUE);
}

void StartDialog(HWND dialog)
{
    // The texts come first: the reads below take the file name and the protection key from buffers
    // that this call fills.
    LoadSaverTexts();
    SaverSettings.holesPerCycle = ReadHolesPerCycle();
    SaverSettings.sound = ReadSound();
    SaverSettings.protection = ReadProtection();
    CheckDlgButton(dialog, IDC_PROTECTED, static_cast<UINT>(SaverSettings.protection));
    EnableWindow(GetDlgItem(dialog, IDC_SETPASSWORD), SaverSettings.protection);
    // The range is set before the position, because Windows takes a position within the current
    // range. FALSE leaves the redrawing to the next call.
    SetScrollRange(GetDlgItem(dialog, IDC_HOLESSCROLLBAR), SB_CTL, HolesMin, HolesMax, FALSE);
    SetScrollPos(GetDlgItem(dialog, IDC_HOLESSCROLLBAR), SB_CTL, SaverSettings.holesPerCycle, TRUE);
    if (SaverSettings.sound)
        CheckDlgButton(dialog, IDC_SOUND, 1);
    SetDlgItemInt(dialog, IDC_HOLESNUMBER, static_cast<UINT>(SaverSettings.holesPerCycle), FALSE);
}

// The new holes per cycle for a scroll code; the page steps stop short of the ends.
std::int16_t Scrolled(std::int16_t holes, WPARAM code, WORD thumb)
{
    // A page step is taken only if both holes fit: page down turns 8 into 10 but leaves 9 alone,
    // and page up turns 3 into 1 but leaves 2 alone.
    switch (code) {
    case SB_LINEUP:
        return holes > HolesMin ? static_cast<std::int16_t>(holes - LineStep) : holes;
    case SB_LINEDOWN:
        return holes < HolesMax ? static_cast<std::int16_t>(holes + LineStep) : holes;
    case SB_PAGEUP:
        return holes > HolesMin + 1 ? static_cast<std::int16_t>(holes - PageStep) : holes;
    case SB_PAGEDOWN:
        return holes < HolesMax - 1 ? static_cast<std::int16_t>(holes + PageStep) : holes;
    // The thumb needs no check here, as the scroll bar reports it within the range that
    // StartDialog set.
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        return static_cast<std::int16_t>(thumb);
    default:
        return holes;
    }
}

void ToggleProtection(HWND dialog)
{
    // The new state comes from the record, not from the box; the box and the password button are
    // then set to match it.
    SaverSettings.protection = static_cast<std::int16_t>(SaverSettings.protection ^ 1);
    CheckDlgButton(dialog, IDC_PROTECTED, static_cast<UINT>(SaverSettings.protection));
    EnableWindow(GetDlgItem(dialog, IDC_SETPASSWORD), SaverSettings.protection);
}

void SetPassword(HWND dialog)
{
    // 16-bit Windows needs a callback bound to its instance's data. DialogBox returns only after
    // the dialog has closed, so the binding can be freed right after it.
    FARPROC changePassword = MakeProcInstance((FARPROC)DLGCHANGEPASSWORD, SaverInstance);
    if (!changePassword)
        return;
    DialogBox(SaverInstance, MAKEINTRESOURCE(IDD_CHANGEPASSWORD), dialog, (DLGPROC)changePassword);
    FreeProcInstance(changePassword);
}

}  // namespace

BOOL PrepareConfigureDialog(HINSTANCE instance) { return 1; }

WORD RunConfigureDialog(HINSTANCE instance, WORD ownerWanted)
{
    FARPROC procedure = MakeProcInstance((FARPROC)SCREENSAVERCONFIGUREDIALOG, instance);
    if (!procedure)
        return 0;
    HWND owner = ownerWanted ? GetActiveWindow() : 0;
    if (PrepareConfigureDialog(instance)) {
        SaverWindow = 0;
        DialogBox(instance, MAKEINTRESOURCE(IDD_CONFIGURE), owner, (DLGPROC)procedure);
    }
    FreeProcInstance(procedure);
    // DialogBox's result is dropped, so callers cannot tell OK from Cancel by this value.
    return 1;
}

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        StartDialog(dialog);
        return TRUE;
    case WM_HSCROLL:
        // The number and the thumb follow every scroll, the drag included.
        SaverSettings.holesPerCycle = Scrolled(SaverSettings.holesPerCycle, wParam, LOWORD(lParam));
        ShowHoles(dialog);
        return TRUE;
    case WM_COMMAND:
        // In the 16-bit message layout wParam is the control's number alone, so it needs no
        // masking.
        switch (wParam) {
        case IDC_PROTECTED:
            ToggleProtection(dialog);
            return FALSE;
        case IDOK:
            WriteBackSettings(IsDlgButtonChecked(dialog, IDC_SOUND) ? TRUE : FALSE);
            EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL:
            // Nothing changed here is written.
            EndDialog(dialog, 0);
            return TRUE;
        case IDC_SETPASSWORD:
            SetPassword(dialog);
            return FALSE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}
