/*
 * Checks how display::KeyFromSdl turns an SDL key, its physical place and the modifiers held into
 * a Windows key code, a character and three modifier flags. A single parameterized test makes the
 * call and compares the five results; the groups of cases below it hold the data, so a new rule is
 * covered by adding a row. The cases share no state and can run in any order. Printable characters
 * are expected as 0 throughout, apart from Ctrl+Space, because they arrive separately as text
 * input.
 */
#ifdef POCKMARK_HAVE_SDL

#include "display/sdl_keys.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace display_test {
namespace {

using display::KeyStroke;

// One call of KeyFromSdl and the stroke it must return. The first four members are filled by
// position in each row; the last may be left out.
struct KeyCase {
    // What the keyboard layout makes of the key. It decides first: SDLK_z at the place of the US Y
    // key is still 'Z'.
    SDL_Keycode key;
    // Where the key sits, named after the US keyboard. It counts when the layout's character has
    // no Windows code of its own: 0x00E9 at the place of the US 2 becomes '2'.
    SDL_Scancode place;
    // The modifiers reported with the event, as SDL's bits. The flags of the stroke follow from
    // these and not from which key it is.
    Uint16 mod;
    KeyStroke stroke;  // vk, ch, shift, ctrl, alt
    // Makes a difference only while KMOD_RALT is in mod; Left Alt stays a plain Alt even when this
    // is true.
    bool rightAltIsAltGr = false;  // the keymap makes Right Alt its AltGr
};

// The case as the test's name shows it: the key's place by SDL's name for it,
// and the modifiers held.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    // SDL gives an empty name for an unknown place, hence "unnamed" below. Other characters than
    // letters and digits become underscores, so Left Shift reads Left_Shift, and Q with AltGr
    // prints as Q_key113_mod512_altgr. The cast is needed because isalnum is undefined for
    // negative values.
    std::string place = SDL_GetScancodeName(c.place);
    for (char& ch : place)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    *os << (place.empty() ? "unnamed" : place) << "_key" << c.key << "_mod" << c.mod
        << (c.rightAltIsAltGr ? "_altgr" : "");
}

// Shift, Ctrl and Alt are each tested mostly through one side, and not the same side for all, so
// that left and right bits both get used. Right Alt has a constant of its own further down, as its
// meaning depends on the keymap.
constexpr Uint16 kShift = KMOD_LSHIFT;
// Ctrl with a letter types the letter's low five bits: 'C' is 0x43, which gives 0x03.
constexpr Uint16 kCtrl = KMOD_RCTRL;
constexpr Uint16 kAlt = KMOD_LALT;
// Caps Lock never shows as Shift in the stroke, and it leaves the control character of Ctrl+C as
// it is.
constexpr Uint16 kCaps = KMOD_CAPS;
// Selects between the two meanings of a keypad digit: with it KP_7 is VK_NUMPAD0 + 7, without it
// VK_HOME. Operators such as KP_MINUS ignore it.
constexpr Uint16 kNum = KMOD_NUM;
// With no place there is no US key to fall back on, so a letter unknown to Windows ends as
// kKeyWithoutCode.
constexpr SDL_Scancode kNowhere = SDL_SCANCODE_UNKNOWN;

// Empty, since it only ties the test body to the type of its cases.
class SdlKeyTest : public testing::TestWithParam<KeyCase> {};

// Runs once for each row of the groups below. The checks are not fatal, so a wrong row reports all
// its differing fields together, each with SDL's name for the key.
TEST_P(SdlKeyTest, KeyBecomesItsWindowsStroke)
{
    const KeyCase& c = GetParam();
    KeyStroke stroke = display::KeyFromSdl(c.key, c.place, c.mod, c.rightAltIsAltGr);
    std::string name = SDL_GetKeyName(c.key);
    EXPECT_EQ(stroke.vk, c.stroke.vk) << name;
    EXPECT_EQ(stroke.ch, c.stroke.ch) << name;
    EXPECT_EQ(stroke.shift, c.stroke.shift) << name;
    EXPECT_EQ(stroke.ctrl, c.stroke.ctrl) << name;
    EXPECT_EQ(stroke.alt, c.stroke.alt) << name;
}

// Printable characters come from text input: the keys themselves type only control characters.
INSTANTIATE_TEST_SUITE_P(
    Letters, SdlKeyTest,
    testing::Values(KeyCase{SDLK_a, SDL_SCANCODE_A, 0, KeyStroke{'A', 0, false, false, false}},
                    KeyCase{SDLK_z, SDL_SCANCODE_Z, kShift, KeyStroke{'Z', 0, true, false, false}},
                    KeyCase{SDLK_q, SDL_SCANCODE_Q, kCaps, KeyStroke{'Q', 0, false, false, false}},
                    KeyCase{SDLK_c, SDL_SCANCODE_C, kCtrl, KeyStroke{'C', '\x03', false, true, false}},
                    KeyCase{SDLK_c, SDL_SCANCODE_C, kCtrl | kCaps, KeyStroke{'C', '\x03', false, true, false}},
                    KeyCase{SDLK_o, SDL_SCANCODE_O, kAlt, KeyStroke{'O', 0, false, false, true}},
                    // A German keyboard: z and y change places, and the layout decides.
                    KeyCase{SDLK_z, SDL_SCANCODE_Y, 0, KeyStroke{'Z', 0, false, false, false}}));

// Shift changes only the flag, never the code: Shift+9 remains '9', and Shift with minus remains
// VK_OEM_MINUS. Ctrl gives a character just for some keys: '[' is 0x5B, whose low five bits are
// 0x1B, while Ctrl with the period types nothing. Space alone waits for text input, but Ctrl+Space
// brings its own ' '. A layout's plus key at the place of the US right bracket is VK_OEM_PLUS and
// not VK_OEM_6, as the character goes before the place.
INSTANTIATE_TEST_SUITE_P(
    DigitsAndPunctuation, SdlKeyTest,
    testing::Values(KeyCase{SDLK_0, SDL_SCANCODE_0, 0, KeyStroke{'0', 0, false, false, false}},
                    KeyCase{SDLK_9, SDL_SCANCODE_9, kShift, KeyStroke{'9', 0, true, false, false}},
                    KeyCase{SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 0, KeyStroke{VK_OEM_1, 0, false, false, false}},
                    KeyCase{SDLK_EQUALS, SDL_SCANCODE_EQUALS, 0, KeyStroke{VK_OEM_PLUS, 0, false, false, false}},
                    KeyCase{SDLK_COMMA, SDL_SCANCODE_COMMA, 0, KeyStroke{VK_OEM_COMMA, 0, false, false, false}},
                    KeyCase{SDLK_MINUS, SDL_SCANCODE_MINUS, kShift, KeyStroke{VK_OEM_MINUS, 0, true, false, false}},
                    KeyCase{SDLK_PERIOD, SDL_SCANCODE_PERIOD, kCtrl, KeyStroke{VK_OEM_PERIOD, 0, false, true, false}},
                    KeyCase{SDLK_SLASH, SDL_SCANCODE_SLASH, 0, KeyStroke{VK_OEM_2, 0, false, false, false}},
                    KeyCase{SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 0, KeyStroke{VK_OEM_3, 0, false, false, false}},
                    KeyCase{SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, kCtrl,
                            KeyStroke{VK_OEM_4, '\x1B', false, true, false}},
                    KeyCase{SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, 0, KeyStroke{VK_OEM_5, 0, false, false, false}},
                    KeyCase{SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, 0, KeyStroke{VK_OEM_6, 0, false, false, false}},
                    KeyCase{SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 0, KeyStroke{VK_OEM_7, 0, false, false, false}},
                    KeyCase{SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH, 0, KeyStroke{VK_OEM_102, 0, false, false, false}},
                    // A layout's own keys for characters that US keys type with Shift.
                    KeyCase{SDLK_PLUS, SDL_SCANCODE_RIGHTBRACKET, 0, KeyStroke{VK_OEM_PLUS, 0, false, false, false}},
                    KeyCase{SDLK_SPACE, SDL_SCANCODE_SPACE, 0, KeyStroke{VK_SPACE, 0, false, false, false}},
                    KeyCase{SDLK_SPACE, SDL_SCANCODE_SPACE, kCtrl, KeyStroke{VK_SPACE, ' ', false, true, false}}));

// Letters of other layouts take the code of the US key in their place; without a place, the code of the project's own.
INSTANTIATE_TEST_SUITE_P(
    OtherLayouts, SdlKeyTest,
    testing::Values(KeyCase{0x00E9, SDL_SCANCODE_2, 0, KeyStroke{'2', 0, false, false, false}},         // é, French
                    KeyCase{0x00FC, SDL_SCANCODE_LEFTBRACKET, 0, KeyStroke{VK_OEM_4, 0, false, false, false}},  // ü
                    KeyCase{0x00A7, SDL_SCANCODE_GRAVE, kShift, KeyStroke{VK_OEM_3, 0, true, false, false}},    // §
                    KeyCase{0x00E9, kNowhere, 0, KeyStroke{display::kKeyWithoutCode, 0, false, false, false}}));

// Enter, Escape, Tab and Backspace type control characters, which the key itself has to carry.
// Ctrl alters them one by one: Enter goes from '\r' to '\n', Backspace from '\b' to 0x7F, Tab to
// nothing, and Escape stays 0x1B. F12 and F13 are both here because SDL's codes jump between them
// while those of Windows run on, so one offset for all function keys would fail. A held Windows
// key sets none of the three flags.
INSTANTIATE_TEST_SUITE_P(
    NamedKeys, SdlKeyTest,
    testing::Values(KeyCase{SDLK_F1, SDL_SCANCODE_F1, 0, KeyStroke{VK_F1, 0, false, false, false}},
                    KeyCase{SDLK_F12, SDL_SCANCODE_F12, 0, KeyStroke{VK_F12, 0, false, false, false}},
                    KeyCase{SDLK_F13, SDL_SCANCODE_F13, 0, KeyStroke{VK_F13, 0, false, false, false}},
                    KeyCase{SDLK_F24, SDL_SCANCODE_F24, 0, KeyStroke{VK_F24, 0, false, false, false}},
                    KeyCase{SDLK_F4, SDL_SCANCODE_F4, kAlt, KeyStroke{VK_F4, 0, false, false, true}},
                    KeyCase{SDLK_RETURN, SDL_SCANCODE_RETURN, 0, KeyStroke{VK_RETURN, '\r', false, false, false}},
                    KeyCase{SDLK_RETURN, SDL_SCANCODE_RETURN, kCtrl, KeyStroke{VK_RETURN, '\n', false, true, false}},
                    KeyCase{SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, KeyStroke{VK_ESCAPE, '\x1B', false, false, false}},
                    KeyCase{SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, kCtrl, KeyStroke{VK_ESCAPE, '\x1B', false, true, false}},
                    KeyCase{SDLK_TAB, SDL_SCANCODE_TAB, kShift, KeyStroke{VK_TAB, '\t', true, false, false}},
                    KeyCase{SDLK_TAB, SDL_SCANCODE_TAB, kCtrl, KeyStroke{VK_TAB, 0, false, true, false}},
                    KeyCase{SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, KeyStroke{VK_BACK, '\b', false, false, false}},
                    KeyCase{SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, kCtrl, KeyStroke{VK_BACK, '\x7F', false, true, false}},
                    KeyCase{SDLK_LEFT, SDL_SCANCODE_LEFT, 0, KeyStroke{VK_LEFT, 0, false, false, false}},
                    KeyCase{SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0, KeyStroke{VK_RIGHT, 0, false, false, false}},
                    KeyCase{SDLK_UP, SDL_SCANCODE_UP, 0, KeyStroke{VK_UP, 0, false, false, false}},
                    KeyCase{SDLK_DOWN, SDL_SCANCODE_DOWN, kShift, KeyStroke{VK_DOWN, 0, true, false, false}},
                    KeyCase{SDLK_HOME, SDL_SCANCODE_HOME, 0, KeyStroke{VK_HOME, 0, false, false, false}},
                    KeyCase{SDLK_END, SDL_SCANCODE_END, 0, KeyStroke{VK_END, 0, false, false, false}},
                    KeyCase{SDLK_DELETE, SDL_SCANCODE_DELETE, 0, KeyStroke{VK_DELETE, 0, false, false, false}},
                    KeyCase{SDLK_INSERT, SDL_SCANCODE_INSERT, 0, KeyStroke{VK_INSERT, 0, false, false, false}},
                    KeyCase{SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 0, KeyStroke{VK_PRIOR, 0, false, false, false}},
                    KeyCase{SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, kCtrl, KeyStroke{VK_NEXT, 0, false, true, false}},
                    KeyCase{SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, kCaps, KeyStroke{VK_CAPITAL, 0, false, false, false}},
                    KeyCase{SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, 0, KeyStroke{VK_NUMLOCK, 0, false, false, false}},
                    KeyCase{SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK, 0, KeyStroke{VK_SCROLL, 0, false, false, false}},
                    KeyCase{SDLK_PAUSE, SDL_SCANCODE_PAUSE, 0, KeyStroke{VK_PAUSE, 0, false, false, false}},
                    KeyCase{SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, 0, KeyStroke{VK_SNAPSHOT, 0, false, false, false}},
                    KeyCase{SDLK_LGUI, SDL_SCANCODE_LGUI, KMOD_LGUI, KeyStroke{VK_LWIN, 0, false, false, false}},
                    KeyCase{SDLK_RGUI, SDL_SCANCODE_RGUI, 0, KeyStroke{VK_RWIN, 0, false, false, false}},
                    KeyCase{SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, 0, KeyStroke{VK_APPS, 0, false, false, false}},
                    KeyCase{SDLK_AUDIOMUTE, SDL_SCANCODE_AUDIOMUTE, 0, KeyStroke{VK_VOLUME_MUTE, 0, false, false, false}},
                    KeyCase{SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY, 0, KeyStroke{0xB3, 0, false, false, false}},
                    KeyCase{SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, 0, KeyStroke{VK_BROWSER_BACK, 0, false, false, false}},
                    // Keys that Windows has no code for.
                    KeyCase{SDLK_MODE, SDL_SCANCODE_MODE, 0, KeyStroke{display::kKeyWithoutCode, 0, false, false, false}},
                    KeyCase{SDLK_BRIGHTNESSUP, SDL_SCANCODE_BRIGHTNESSUP, 0,
                            KeyStroke{display::kKeyWithoutCode, 0, false, false, false}}));

// The keypad: its operators always, its digits and decimal point by Num Lock.
INSTANTIATE_TEST_SUITE_P(
    Keypad, SdlKeyTest,
    testing::Values(KeyCase{SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0, KeyStroke{VK_ADD, 0, false, false, false}},
                    KeyCase{SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, kNum, KeyStroke{VK_SUBTRACT, 0, false, false, false}},
                    KeyCase{SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 0, KeyStroke{VK_MULTIPLY, 0, false, false, false}},
                    KeyCase{SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 0, KeyStroke{VK_DIVIDE, 0, false, false, false}},
                    KeyCase{SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0, KeyStroke{VK_RETURN, '\r', false, false, false}},
                    KeyCase{SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, kNum, KeyStroke{VK_DECIMAL, 0, false, false, false}},
                    KeyCase{SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 0, KeyStroke{VK_DELETE, 0, false, false, false}},
                    KeyCase{SDLK_KP_0, SDL_SCANCODE_KP_0, kNum, KeyStroke{VK_NUMPAD0, 0, false, false, false}},
                    KeyCase{SDLK_KP_7, SDL_SCANCODE_KP_7, kNum, KeyStroke{VK_NUMPAD0 + 7, 0, false, false, false}},
                    KeyCase{SDLK_KP_7, SDL_SCANCODE_KP_7, 0, KeyStroke{VK_HOME, 0, false, false, false}},
                    KeyCase{SDLK_KP_5, SDL_SCANCODE_KP_5, 0, KeyStroke{VK_CLEAR, 0, false, false, false}},
                    KeyCase{SDLK_KP_3, SDL_SCANCODE_KP_3, 0, KeyStroke{VK_NEXT, 0, false, false, false}}));

// Both sides of a pair give the same code, VK_SHIFT, VK_CONTROL or VK_MENU. A row with modifier 0
// is what a release looks like: the key's own bit is already gone, so its flag must be false even
// though the key is a modifier.
INSTANTIATE_TEST_SUITE_P(
    Modifiers, SdlKeyTest,
    testing::Values(KeyCase{SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, kShift, KeyStroke{VK_SHIFT, 0, true, false, false}},
                    KeyCase{SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 0, KeyStroke{VK_SHIFT, 0, false, false, false}},
                    KeyCase{SDLK_LCTRL, SDL_SCANCODE_LCTRL, kCtrl, KeyStroke{VK_CONTROL, 0, false, true, false}},
                    KeyCase{SDLK_RCTRL, SDL_SCANCODE_RCTRL, 0, KeyStroke{VK_CONTROL, 0, false, false, false}},
                    KeyCase{SDLK_LALT, SDL_SCANCODE_LALT, kAlt, KeyStroke{VK_MENU, 0, false, false, true}},
                    KeyCase{SDLK_RALT, SDL_SCANCODE_RALT, KMOD_RALT, KeyStroke{VK_MENU, 0, false, false, true}}));

// Where Right Alt is the keymap's AltGr, keys with it held come with Ctrl and
// Alt, as Windows reports AltGr; its characters come from text input. Elsewhere
// Right Alt is an Alt. Ctrl with Alt types no control character.
constexpr Uint16 kRightAlt = KMOD_RALT;
// The first two rows differ only in the keymap: Q with Right Alt has Ctrl and Alt where it is
// AltGr, and Alt alone where it is not. The Ctrl that AltGr adds must not produce control
// characters, so Q gives no 0x11 and Enter gives 0 instead of '\r' or '\n'. Once Right Alt is
// released, both flags are gone, while a real Ctrl+C on such a keymap still types 0x03.
INSTANTIATE_TEST_SUITE_P(
    AltGr, SdlKeyTest,
    testing::Values(KeyCase{SDLK_q, SDL_SCANCODE_Q, kRightAlt, KeyStroke{'Q', 0, false, true, true}, true},
                    KeyCase{SDLK_q, SDL_SCANCODE_Q, kRightAlt, KeyStroke{'Q', 0, false, false, true}, false},
                    KeyCase{SDLK_e, SDL_SCANCODE_E, kRightAlt | kShift, KeyStroke{'E', 0, true, true, true}, true},
                    KeyCase{SDLK_RALT, SDL_SCANCODE_RALT, kRightAlt, KeyStroke{VK_MENU, 0, false, true, true}, true},
                    KeyCase{SDLK_RALT, SDL_SCANCODE_RALT, 0, KeyStroke{VK_MENU, 0, false, false, false}, true},
                    KeyCase{SDLK_o, SDL_SCANCODE_O, kAlt, KeyStroke{'O', 0, false, false, true}, true},
                    KeyCase{SDLK_c, SDL_SCANCODE_C, kCtrl, KeyStroke{'C', '\x03', false, true, false}, true},
                    KeyCase{SDLK_q, SDL_SCANCODE_Q, kCtrl | kAlt, KeyStroke{'Q', 0, false, true, true}, false},
                    KeyCase{SDLK_RETURN, SDL_SCANCODE_RETURN, kRightAlt, KeyStroke{VK_RETURN, 0, false, true, true},
                            true}));

}  // namespace
}  // namespace display_test

#endif  // POCKMARK_HAVE_SDL
