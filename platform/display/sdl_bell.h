// The display's bell, for refused input.
#pragma once

#include <SDL_video.h>

namespace display {

// Rings the bell of the window's display, where the window system has one
// that SDL reaches (X11); elsewhere nothing.
void RingBell(SDL_Window* window);

}  // namespace display
