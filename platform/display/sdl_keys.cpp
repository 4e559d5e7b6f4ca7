#ifdef POCKMARK_HAVE_SDL

#include "sdl_keys.h"

#include <utility>

namespace display {

namespace {

// Keys whose SDL code is not a character.
constexpr std::pair<SDL_Keycode, WORD> kNamedKeys[] = {
    {SDLK_RETURN, VK_RETURN},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_HOME, VK_HOME},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_END, VK_END},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_UP, VK_UP},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_KP_COMMA, VK_SEPARATOR},
    {SDLK_APPLICATION, VK_APPS},
    {SDLK_EXECUTE, VK_EXECUTE},
    {SDLK_HELP, VK_HELP},
    {SDLK_SELECT, VK_SELECT},
    {SDLK_CANCEL, VK_CANCEL},
    {SDLK_CLEAR, VK_CLEAR},
    {SDLK_SLEEP, VK_SLEEP},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_LGUI, VK_LWIN},
    {SDLK_RGUI, VK_RWIN},
    {SDLK_AC_BACK, VK_BROWSER_BACK},
    {SDLK_AC_FORWARD, VK_BROWSER_BACK + 1},
    {SDLK_AC_REFRESH, VK_BROWSER_BACK + 2},
    {SDLK_AC_STOP, VK_BROWSER_BACK + 3},
    {SDLK_AC_SEARCH, VK_BROWSER_BACK + 4},
    {SDLK_AC_BOOKMARKS, VK_BROWSER_BACK + 5},
    {SDLK_AC_HOME, VK_BROWSER_BACK + 6},
    {SDLK_AUDIOMUTE, VK_VOLUME_MUTE},
    {SDLK_VOLUMEDOWN, VK_VOLUME_MUTE + 1},
    {SDLK_VOLUMEUP, VK_VOLUME_MUTE + 2},
    {SDLK_AUDIONEXT, VK_MEDIA_NEXT_TRACK},
    {SDLK_AUDIOPREV, VK_MEDIA_NEXT_TRACK + 1},
    {SDLK_AUDIOSTOP, VK_MEDIA_NEXT_TRACK + 2},
    {SDLK_AUDIOPLAY, VK_MEDIA_NEXT_TRACK + 3},
    {SDLK_MAIL, VK_LAUNCH_MAIL},
    {SDLK_MEDIASELECT, VK_LAUNCH_MAIL + 1},
    {SDLK_COMPUTER, VK_LAUNCH_MAIL + 2},
    {SDLK_CALCULATOR, VK_LAUNCH_MAIL + 3},
};

// The punctuation keys of the US layout, by the character they type and by their place.
struct OemKey {
    char ch;
    SDL_Scancode place;
    WORD vk;
};
constexpr OemKey kOemKeys[] = {
    {';', SDL_SCANCODE_SEMICOLON, VK_OEM_1},
    {'=', SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {',', SDL_SCANCODE_COMMA, VK_OEM_COMMA},
    {'-', SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {'.', SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
    {'/', SDL_SCANCODE_SLASH, VK_OEM_2},
    {'`', SDL_SCANCODE_GRAVE, VK_OEM_3},
    {'[', SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {'\\', SDL_SCANCODE_BACKSLASH, VK_OEM_5},
    {']', SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {'\'', SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
    {'<', SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
};

// The keypad's digit and decimal keys, by Num Lock: with it on they are
// the keypad's own, with it off the editing keys drawn on them.
struct KeypadKey {
    SDL_Keycode key;
    WORD numbers;
    WORD editing;
};
constexpr KeypadKey kKeypad[] = {
    {SDLK_KP_0, VK_NUMPAD0, VK_INSERT},
    {SDLK_KP_1, VK_NUMPAD0 + 1, VK_END},
    {SDLK_KP_2, VK_NUMPAD0 + 2, VK_DOWN},
    {SDLK_KP_3, VK_NUMPAD0 + 3, VK_NEXT},
    {SDLK_KP_4, VK_NUMPAD0 + 4, VK_LEFT},
    {SDLK_KP_5, VK_NUMPAD0 + 5, VK_CLEAR},
    {SDLK_KP_6, VK_NUMPAD0 + 6, VK_RIGHT},
    {SDLK_KP_7, VK_NUMPAD0 + 7, VK_HOME},
    {SDLK_KP_8, VK_NUMPAD0 + 8, VK_UP},
    {SDLK_KP_9, VK_NUMPAD0 + 9, VK_PRIOR},
    {SDLK_KP_PERIOD, VK_DECIMAL, VK_DELETE},
};

// The code of the US key at that place, for keys that type a character
// that US keys do not.
WORD KeyInPlace(SDL_Scancode place)
{
    if (place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_Z)
        return static_cast<WORD>('A' + (place - SDL_SCANCODE_A));
    if (place >= SDL_SCANCODE_1 && place <= SDL_SCANCODE_9)
        return static_cast<WORD>('1' + (place - SDL_SCANCODE_1));
    if (place == SDL_SCANCODE_0)
        return '0';
    for (const OemKey& key : kOemKeys)
        if (key.place == place)
            return key.vk;
    return 0;
}

// The character a key types with Ctrl: letters and [ \ ] their control
// codes, Return a line feed, Back a delete, Escape and Space as alone; other keys none.
char ControlChar(WORD vk)
{
    if (vk >= 'A' && vk <= 'Z')
        return static_cast<char>(vk - 'A' + 1);
    switch (vk) {
    case VK_OEM_4: return '\x1B';
    case VK_OEM_5: return '\x1C';
    case VK_OEM_6: return '\x1D';
    case VK_RETURN: return '\n';
    case VK_BACK: return '\x7F';
    case VK_ESCAPE: return '\x1B';
    case VK_SPACE: return ' ';
    default: return 0;
    }
}

}  // namespace

// The kinds of key are tried in turn, each in a line or two; the order decides
// which kind wins, so they stay together.
WORD VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode, Uint16 mod)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<WORD>(key - SDLK_a + 'A');
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<WORD>(key);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<WORD>(VK_F1 + (key - SDLK_F1));
    if (key >= SDLK_F13 && key <= SDLK_F24)
        return static_cast<WORD>(VK_F13 + (key - SDLK_F13));
    for (const KeypadKey& keypad : kKeypad)
        if (keypad.key == key)
            return (mod & KMOD_NUM) ? keypad.numbers : keypad.editing;
    for (const auto& [named, vk] : kNamedKeys)
        if (named == key)
            return vk;
    for (const OemKey& oem : kOemKeys)
        if (key == static_cast<unsigned char>(oem.ch))
            return oem.vk;
    // A layout's own key for punctuation that US keys type with Shift (SDL
    // names a key by what it types alone): the code of the US key for it.
    if (key > ' ' && key <= '~') {
        KeyStroke stroke = KeyForChar(static_cast<char>(key));
        if (stroke.vk >= VK_OEM_1)
            return stroke.vk;
    }
    if (!(key & SDLK_SCANCODE_MASK))
        if (WORD vk = KeyInPlace(scancode))
            return vk;
    return kKeyWithoutCode;
}

KeyStroke KeyFromSdl(SDL_Keycode key, SDL_Scancode scancode, Uint16 mod, bool rightAltIsAltGr)
{
    KeyStroke stroke;
    stroke.vk = VirtualKeyFromSdl(key, scancode, mod);
    stroke.shift = (mod & KMOD_SHIFT) != 0;
    stroke.ctrl = (mod & KMOD_CTRL) != 0 || (rightAltIsAltGr && (mod & KMOD_RALT) != 0);
    stroke.alt = (mod & KMOD_ALT) != 0;
    char alone = 0;
    switch (stroke.vk) {
    case VK_RETURN: alone = '\r'; break;
    case VK_ESCAPE: alone = '\x1B'; break;
    case VK_TAB: alone = '\t'; break;
    case VK_BACK: alone = '\b'; break;
    default: break;
    }
    // Ctrl with Alt is AltGr to Windows: what it types comes from the keymap's text.
    stroke.ch = stroke.ctrl && stroke.alt ? 0 : stroke.ctrl ? ControlChar(stroke.vk) : alone;
    return stroke;
}

}  // namespace display

#endif  // POCKMARK_HAVE_SDL
