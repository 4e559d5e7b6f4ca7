#ifdef POCKMARK_HAVE_SDL

#include "sdl_keys.h"

#include <cctype>
#include <string>

namespace display {

namespace {

// The name an input script gives the key, or empty when it has none.
std::string ScriptName(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return std::string(1, static_cast<char>(key - SDLK_a + 'A'));
    if (key >= SDLK_0 && key <= SDLK_9)
        return std::string(1, static_cast<char>(key));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return "F" + std::to_string(key - SDLK_F1 + 1);
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "Return";
    case SDLK_ESCAPE: return "Escape";
    case SDLK_TAB: return "Tab";
    case SDLK_SPACE: return "Space";
    case SDLK_BACKSPACE: return "Back";
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    case SDLK_HOME: return "Home";
    case SDLK_END: return "End";
    case SDLK_DELETE: return "Delete";
    case SDLK_KP_0: return "0";
    case SDLK_KP_1: return "1";
    case SDLK_KP_2: return "2";
    case SDLK_KP_3: return "3";
    case SDLK_KP_4: return "4";
    case SDLK_KP_5: return "5";
    case SDLK_KP_6: return "6";
    case SDLK_KP_7: return "7";
    case SDLK_KP_8: return "8";
    case SDLK_KP_9: return "9";
    default: return "";
    }
}

// Keys that type nothing and have no script name.
WORD SilentKey(SDL_Keycode key)
{
    switch (key) {
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    default: return 0;
    }
}

// What the punctuation key that types `plain` alone types with Shift.
char Shifted(char plain)
{
    WORD vk = KeyForChar(plain).vk;
    for (int c = ' '; c <= '~'; ++c) {
        KeyStroke stroke = KeyForChar(static_cast<char>(c));
        if (stroke.vk == vk && stroke.shift)
            return static_cast<char>(c);
    }
    return plain;
}

std::optional<KeyStroke> Punctuation(SDL_Keycode key, bool shift, bool ctrl)
{
    if (key <= ' ' || key > '~')
        return std::nullopt;
    char plain = static_cast<char>(key);
    KeyStroke stroke = KeyForChar(plain);
    if (stroke.vk == 0 || stroke.shift)
        return std::nullopt;
    stroke.ch = ctrl ? 0 : shift ? Shifted(plain) : plain;
    return stroke;
}

}  // namespace

std::optional<KeyStroke> KeyFromSdl(SDL_Keycode key, Uint16 mod)
{
    bool shift = (mod & KMOD_SHIFT) != 0;
    bool ctrl = (mod & KMOD_CTRL) != 0;
    bool alt = (mod & KMOD_ALT) != 0;
    std::optional<KeyStroke> stroke;
    if (std::string name = ScriptName(key); !name.empty()) {
        std::string modifiers = std::string(shift ? "Shift+" : "") + (ctrl ? "Ctrl+" : "") + (alt ? "Alt+" : "");
        stroke = KeyFromName(modifiers + name);
        bool letter = key >= SDLK_a && key <= SDLK_z;
        if (stroke && letter && !ctrl && (mod & KMOD_CAPS)) {
            unsigned char typed = static_cast<unsigned char>(stroke->ch);
            stroke->ch = static_cast<char>(shift ? std::tolower(typed) : std::toupper(typed));
        }
    } else if (WORD vk = SilentKey(key)) {
        stroke = KeyStroke{vk, 0, shift, ctrl, alt};
    } else {
        stroke = Punctuation(key, shift, ctrl);
    }
    if (stroke) {
        stroke->shift = shift;
        stroke->ctrl = ctrl;
        stroke->alt = alt;
    }
    return stroke;
}

}  // namespace display

#endif  // POCKMARK_HAVE_SDL
