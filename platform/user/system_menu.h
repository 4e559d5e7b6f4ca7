// Each window's system menu: the items it holds, their states as the program
// set them, and the menu drawn and chosen from when Alt+Space is pressed or its
// box is clicked.
#pragma once

#include "win31.h"

#include <vector>

namespace user {

struct SystemMenuItem {
    UINT command = 0;  // 0 for a separator
    const char* text = "";
    const char* shortcut = "";
    bool grayed = false;
};

// The items of the window's system menu, greyed where the window's styles or
// the program (EnableMenuItem) grey them.
std::vector<SystemMenuItem> SystemMenuItems(HWND window);
bool CloseEnabled(HWND window);
void ForgetSystemMenu(HWND window);

// Whether (x, y) on the screen lies in the system-menu box of a top-level window.
bool InSystemMenuBox(HWND window, int x, int y);

// Shows the system menu of the window under its box and runs it until an item
// is chosen, which is posted to the window as WM_SYSCOMMAND, or it is closed.
// From the keyboard the first item is selected at once.
void TrackSystemMenu(HWND window, bool fromKeyboard);

}  // namespace user
