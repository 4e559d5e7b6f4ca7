// What the parts of the Win32 layer share: the entries of the exported
// procedures, the calls that repack messages for them, and the preview.
// Spelled in Win32's own integer types, so that both the layer and the
// saver-side files of the Win32 build can include it.
#pragma once

#include "win31.h"

namespace win16 {

// A Win32 window procedure and dialog procedure, as Win32 calls them: the
// message as Win32 packs it, the system's calling convention, and each its
// own result type (on 32-bit Windows these differ).
typedef LRESULT(CALLBACK* Win32WindowEntry)(HWND, UINT, UINT_PTR, LONG_PTR);
typedef INT_PTR(CALLBACK* Win32DialogEntry)(HWND, UINT, UINT_PTR, LONG_PTR);

// A procedure of the saver that the module exports, and its Win32 entry: a
// window procedure's or a dialog procedure's, the other one null.
struct ExportedProcedure {
    FARPROC procedure;
    Win32WindowEntry windowEntry;
    Win32DialogEntry dialogEntry;
};
extern const ExportedProcedure ExportedProcedures[];
extern const int ExportedProcedureCount;

// The export of a procedure; null for a procedure the module does not export.
const ExportedProcedure* ExportOf(FARPROC procedure);

// Calls a saver's window or dialog procedure with a message that Win32 sent,
// packed as Windows 3.1 packed it.
LRESULT CallWindowProc16(WNDPROC procedure, HWND window, UINT message, UINT_PTR wParam, LONG_PTR lParam);
INT_PTR CallDialogProc16(DLGPROC procedure, HWND dialog, UINT message, UINT_PTR wParam, LONG_PTR lParam);

// The preview: from StartPreview on, the host window stands for the screen.
void StartPreview(HWND host);
HWND PreviewHost();
// Input over a preview is not the saver's: it neither hides the cursor nor ends the saver.
bool IsPreviewInput(UINT message);

// The screen under a top-level window about to be made, kept until the
// window's first erase request puts it into the window, or forgotten when the
// window could not be made.
void KeepScreenUnder(int x, int y, int width, int height);
void ForgetScreenUnder();
void ShowScreenUnder(HDC dc);

// The window that a configuration started with /c:HWND is owned by.
void SetConfigureOwner(HWND owner);

// The previous instance for a saver about to run (/s): this instance when
// another copy of the saver runs in this session, else null, and this copy
// counts as running from now until it ends.
HINSTANCE PreviousSaverInstance(HINSTANCE instance);

// Where the saver's screen begins: the virtual screen, every monitor, has its
// top left there in the system's screen coordinates (left of or above the
// primary monitor it is negative); in a preview, the host's client area.
POINT ScreenOrigin();

}  // namespace win16
