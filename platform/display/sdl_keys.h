// SDL's keys as Windows sees them: the virtual-key code, the modifiers and
// the control character a key types. Printable characters come from SDL's
// text input instead (see sdl_input.h), as the keyboard layout types them.
#pragma once

#include "key_names.h"

#include <SDL_keyboard.h>

namespace display {

// The virtual-key code that Windows gives the key: letters, digits, the
// punctuation (OEM) keys, F1 to F24, the keypad (by Num Lock), the locks,
// Pause, Print Screen, the Windows and Menu keys, the editing and arrow keys,
// the modifiers and the media keys. A character key of another layout takes
// the code of the US key in its place; any other key kKeyWithoutCode.
WORD VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode, Uint16 mod);

// The stroke of the key with the modifiers in mod (SDL's KMOD_ flags). Its
// character is the control character the key types: Return, Escape, Tab and
// Back, and with Ctrl a letter, [ \ ] or Space; 0 for every other key, and
// for every key with Ctrl and Alt both held (that is AltGr, whose characters
// come from text input). When Right Alt is the keymap's AltGr
// (rightAltIsAltGr), a key with it held comes with Ctrl and Alt, as Windows
// reports AltGr.
KeyStroke KeyFromSdl(SDL_Keycode key, SDL_Scancode scancode, Uint16 mod, bool rightAltIsAltGr = false);

}  // namespace display
