// What SDL leaves undone for its own window on X11: the id to watch, a
// focus request whose refusal is told rather than fatal, and a pointer that
// shows nothing over the window from the moment it maps.
#pragma once

#include <SDL_video.h>

namespace display {

// The X window of an SDL window shown through X11; 0 for any other.
unsigned long X11WindowId(SDL_Window* window);

// Gives the window the keyboard focus. False when the X server refused it
// (the window is not viewable yet, say): the caller asks again later. On
// other window systems it leaves the request to SDL and says true.
bool TakeX11Focus(SDL_Window* window);

// Defines a cursor of no pixels on the window, so that the pointer never
// shows over it, not even before SDL first hides it; to be called before
// the window is shown. Does nothing on other window systems.
void HideX11Pointer(SDL_Window* window);

}  // namespace display
