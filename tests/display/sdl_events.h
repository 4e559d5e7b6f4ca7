// SDL's input events, and the X events before them, as the tests of the real
// display's input make them.
#pragma once

#ifdef POCKMARK_HAVE_SDL

#include "display/key_names.h"
#include "display/x11_raw_keys.h"

#include <SDL_events.h>

#include <variant>

namespace display_test {

inline SDL_Event Motion(int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

inline SDL_Event Button(bool down, Uint8 button, int x, int y)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// A key at its place on the keyboard.
inline SDL_Event KeyAt(bool down, SDL_Keycode key, SDL_Scancode place, Uint16 mod)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = place;
    event.key.keysym.mod = mod;
    return event;
}

// A key at its place on a US keyboard.
inline SDL_Event Key(bool down, SDL_Keycode key, Uint16 mod)
{
    return KeyAt(down, key, SDL_GetScancodeFromKey(key), mod);
}

inline SDL_Event Text(const char* utf8)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, utf8, sizeof event.text.text);
    return event;
}

// The X event of a key: a press or release of a key that shifts the
// keymap's level (AltGr) or not, from the user or sent by another client.
inline display::RawEvent XKey(bool down, bool shiftsLevel = false, bool sent = false)
{
    display::RawEvent raw;
    raw.sentInput = sent;
    raw.key = display::RawKey{down, display::kKeyWithoutCode, shiftsLevel};
    return raw;
}

// The X event of a button or of pointer motion.
inline display::RawEvent XPointer(bool sent)
{
    display::RawEvent raw;
    raw.sentInput = sent;
    return raw;
}

// What reaches the input, in order: SDL's events and the X events before them.
using Arrival = std::variant<SDL_Event, display::RawEvent>;

}  // namespace display_test

#endif  // POCKMARK_HAVE_SDL
