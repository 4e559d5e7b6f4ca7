// What the X event itself tells, for SDL's input. SDL passes each X event
// on as a window-system event just before the events it makes from it, so
// the X event says what SDL's own events leave out:
// - a key that SDL gives no key event for, as it did not know the key code
//   when it started (one that a program such as xdotool maps while the saver
//   runs);
// - whether Right Alt is the keymap's AltGr (its level-three shift);
// - whether another client sent the event (send_event) rather than the
//   user's hands.
#pragma once

#include "win31.h"

#include <SDL_events.h>

#include <optional>

namespace display {

struct RawKey {
    bool down = false;
    WORD vk = 0;
    // The key shifts the keymap to its third level (ISO_Level3_Shift or Mode_switch): AltGr.
    bool shiftsLevel = false;
};

// An X event, as far as input goes.
struct RawEvent {
    // Input (a key, a button or pointer motion) that another client sent.
    bool sentInput = false;
    // A key press or release, with the Windows code of its key (F1 to F24,
    // else kKeyWithoutCode).
    std::optional<RawKey> key;
};

// The X event in an SDL window-system event from X11; nothing for any other
// event, and in builds without X11.
std::optional<RawEvent> RawEventOf(const SDL_Event& event);

// Asks SDL to pass the window system's own events on.
void WatchRawKeys();

}  // namespace display
