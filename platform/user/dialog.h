// The dialog manager: dialogs made from their templates, their modal loops,
// the dialog keyboard and the default push button.
#pragma once

#include "window.h"

namespace user {

class DialogData : public WindowData {
public:
    DLGPROC proc = nullptr;
    bool appProc = true;  // the saver's procedure (message boxes have the platform's)
    bool ended = false;
    int result = 0;
    WORD defaultId = IDOK;
    HWND savedFocus = 0;  // the control that had the focus when the dialog was last deactivated
    int baseX = 6;        // dialog base units of the dialog's font
    int baseY = 13;
};

DialogData* DialogOf(HWND window);
bool IsDialog(HWND window);

// The dialog that a window belongs to: itself, or the dialog its control is in.
HWND DialogOwning(HWND window);

// Runs a dialog window's modal loop until EndDialog; returns its result.
int RunModalLoop(HWND dialog, int filterCode);

// Handles a message with the dialog keyboard (Tab, Enter, Escape, arrows and
// mnemonics); true when the message was used up.
bool DialogKeyboard(HWND dialog, MSG& msg);

// The next or previous control that takes the focus from the keyboard.
HWND NextTabStop(HWND dialog, HWND from, bool backward);

// The dialog class and its window procedure.
void RegisterDialogClass();
LRESULT DialogWindowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Dialog units to pixels with the dialog's base units.
int DialogUnitsToPixelsX(int units, int baseX);
int DialogUnitsToPixelsY(int units, int baseY);

// The topmost dialog that takes input now (the active one, or the last opened).
HWND ActiveDialog();

}  // namespace user
