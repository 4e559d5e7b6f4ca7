// Activation and the keyboard focus.
#pragma once

#include "win31.h"

namespace user {

HWND ActiveWindow();
HWND FocusWindow();

// Makes a top-level window the active one, with the messages that tell the old
// and the new one. The old window may refuse to give up its title-bar activation.
void Activate(HWND window);
// Moves the keyboard focus, with WM_KILLFOCUS and WM_SETFOCUS.
HWND MoveFocus(HWND window);

// A window going away, hidden or disabled gives up the focus and activation.
void WindowDisabled(HWND window);
void WindowHidden(HWND window);
void WindowDestroyed(HWND window);
void ClearFocus();

}  // namespace user
