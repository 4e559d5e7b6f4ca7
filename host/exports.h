// The procedures that the module exports by name, as its module definition
// lists them. The system calls them back: the saver window's procedure and the
// dialog procedures.
#pragma once

#include "win31.h"

LRESULT SCREENSAVERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
