// Hands a window's move to the window manager, as a drag on its caption does
// (the _NET_WM_MOVERESIZE request of the freedesktop window-manager hints).
#pragma once

#include <SDL.h>

namespace display {

// Lets go of the pointer and asks the window manager to move the window with
// it, as from a press at (x, y) on the screen; the window hears the button's
// release. Where no window manager takes the request, nothing moves.
void StartWindowManagerMove(SDL_Window* window, int x, int y);
// Asks the window manager to move the window with the arrow keys.
void StartWindowManagerKeyboardMove(SDL_Window* window);

}  // namespace display
