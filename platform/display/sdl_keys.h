// SDL's keys as Windows sees them: the virtual-key code, the modifiers and
// the character a key types on the US layout.
#pragma once

#include "key_names.h"

#include <SDL_keyboard.h>

#include <optional>

namespace display {

// The stroke of key with the modifiers in mod (SDL's KMOD_ flags): letters,
// digits, punctuation, F1 to F12, Return, Escape, Tab, Space, Back, the
// arrows, Home, End, Delete, Insert, Page Up and Down, and Shift, Ctrl and Alt
// themselves. Keys that are named in input scripts type what they type there;
// Caps Lock turns the case of letters. Nothing for any other key.
std::optional<KeyStroke> KeyFromSdl(SDL_Keycode key, Uint16 mod);

}  // namespace display
