// The procedures that the module exports, as Win32 calls them: each entry
// repacks the message for the saver's 16-bit procedure of the same name. The
// module definition exports every entry under that name, with its ordinal.
#include "host/exports.h"
#include "layer/layer.h"

extern "C" {

LRESULT CALLBACK Win32SCREENSAVERPROC(HWND window, UINT message, UINT_PTR wParam, LONG_PTR lParam)
{
    return win16::CallWindowProc16(SCREENSAVERPROC, window, message, wParam, lParam);
}

INT_PTR CALLBACK Win32SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, UINT_PTR wParam, LONG_PTR lParam)
{
    return win16::CallDialogProc16(SCREENSAVERCONFIGUREDIALOG, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK Win32DLGCHANGEPASSWORD(HWND dialog, UINT message, UINT_PTR wParam, LONG_PTR lParam)
{
    return win16::CallDialogProc16(DLGCHANGEPASSWORD, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK Win32DLGGETPASSWORD(HWND dialog, UINT message, UINT_PTR wParam, LONG_PTR lParam)
{
    return win16::CallDialogProc16(DLGGETPASSWORD, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK Win32DLGINVALIDPASSWORD(HWND dialog, UINT message, UINT_PTR wParam, LONG_PTR lParam)
{
    return win16::CallDialogProc16(DLGINVALIDPASSWORD, dialog, message, wParam, lParam);
}

}  // extern "C"

const win16::ExportedProcedure win16::ExportedProcedures[] = {
    {(FARPROC)SCREENSAVERPROC, Win32SCREENSAVERPROC, nullptr},
    {(FARPROC)SCREENSAVERCONFIGUREDIALOG, nullptr, Win32SCREENSAVERCONFIGUREDIALOG},
    {(FARPROC)DLGCHANGEPASSWORD, nullptr, Win32DLGCHANGEPASSWORD},
    {(FARPROC)DLGGETPASSWORD, nullptr, Win32DLGGETPASSWORD},
    {(FARPROC)DLGINVALIDPASSWORD, nullptr, Win32DLGINVALIDPASSWORD},
};
const int win16::ExportedProcedureCount = sizeof ExportedProcedures / sizeof ExportedProcedures[0];
