// Keys as the input script names them, and the US keyboard layout: which
// Windows virtual key a named key or a typed character stands for.
#pragma once

#include "win31.h"

#include <optional>
#include <string_view>

namespace display {

// The virtual-key code of a key that Windows has no code for (one that
// Windows leaves unassigned).
constexpr WORD kKeyWithoutCode = 0xE8;

// One press of a key: its virtual-key code, the modifiers held with it and
// the character it types (0 if none).
struct KeyStroke {
    WORD vk = 0;
    char ch = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// "A" to "Z", "0" to "9", "F1" to "F12", "Return", "Escape", "Tab", "Space",
// "Back", "Left", "Right", "Up", "Down", "Home", "End" or "Delete", after any
// of "Shift+", "Ctrl+" and "Alt+" (each at most once, in any order). Names
// match only as written here. Nothing for any other name.
std::optional<KeyStroke> KeyFromName(std::string_view name);

// The key that types ch on a US keyboard, with Shift where the layout needs
// it; vk 0 for a character that no key types. ch is always the character.
KeyStroke KeyForChar(char ch);

}  // namespace display
