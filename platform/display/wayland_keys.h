// The compositor's keys (xkbcommon key symbols) as Windows sees them,
// through the same virtual-key table as the X11 display (sdl_keys.h): a key
// symbol is named as SDL names the key, and SDL's key is looked up there.
#pragma once

#include "key_names.h"

#include <xkbcommon/xkbcommon.h>

namespace display {

// What a key's press is, as the keymap and its state tell it.
struct XkbKey {
    xkb_keysym_t base = 0;     // the symbol on the key's first level (what the key is)
    xkb_keysym_t typed = 0;    // the symbol it gives in the present state (for the keypad's two faces)
    xkb_keycode_t code = 0;    // the compositor's key code (evdev code + 8)
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool altGr = false;        // the third level's shift (AltGr) is held
};

// The key's virtual-key code and modifiers, with the control character it
// types as on X11 (sdl_keys.h). AltGr is reported as Windows reports it, as
// Ctrl and Alt held; its character is the caller's (see WaylandKeyboard).
KeyStroke KeyFromXkb(const XkbKey& key);

}  // namespace display
