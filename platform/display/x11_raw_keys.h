// Keys that reach the X server but not SDL: SDL gives no key event for a
// key code it did not know when it started (one that a program such as
// xdotool maps while the saver runs). The X event itself, which SDL passes
// on as a window-system event, still tells the key.
#pragma once

#include "win31.h"

#include <SDL_events.h>

#include <optional>

namespace display {

struct RawKey {
    bool down = false;
    WORD vk = 0;
};

// The key press or release in an SDL window-system event from X11, with the
// Windows code of its key (F1 to F24, else kKeyWithoutCode); nothing for any
// other event, and in builds without X11.
std::optional<RawKey> RawKeyOf(const SDL_Event& event);

// Asks SDL to pass the window system's own events on.
void WatchRawKeys();

}  // namespace display
