/*
 * Translates a key given as xkb symbols, key code and modifier flags into the KeyStroke that the
 * SDL-based table yields. KeyFromXkb has SdlKeyOf choose an SDL key from the symbols and PlaceOf
 * choose a scancode from the physical position, then passes both to KeyFromSdl with an SDL
 * modifier mask. AltGr is added to the result afterwards. Everything works on constant tables and
 * the argument, so no state is kept between calls.
 */
#if defined(POCKMARK_HAVE_SDL) && defined(POCKMARK_HAVE_WAYLAND)

#include "wayland_keys.h"

#include "sdl_keys.h"

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <utility>

namespace display {

namespace {

// Key symbols that are not characters, by the SDL key that X11 reports for them.
constexpr std::pair<xkb_keysym_t, SDL_Keycode> kNamedSymbols[] = {
    {XKB_KEY_Return, SDLK_RETURN},
    {XKB_KEY_Escape, SDLK_ESCAPE},
    {XKB_KEY_BackSpace, SDLK_BACKSPACE},
    {XKB_KEY_Tab, SDLK_TAB},
    {XKB_KEY_ISO_Left_Tab, SDLK_TAB},
    {XKB_KEY_Delete, SDLK_DELETE},
    {XKB_KEY_Caps_Lock, SDLK_CAPSLOCK},
    {XKB_KEY_Print, SDLK_PRINTSCREEN},
    {XKB_KEY_Sys_Req, SDLK_PRINTSCREEN},
    {XKB_KEY_Scroll_Lock, SDLK_SCROLLLOCK},
    {XKB_KEY_Pause, SDLK_PAUSE},
    {XKB_KEY_Break, SDLK_PAUSE},
    {XKB_KEY_Insert, SDLK_INSERT},
    {XKB_KEY_Home, SDLK_HOME},
    {XKB_KEY_Prior, SDLK_PAGEUP},
    {XKB_KEY_End, SDLK_END},
    {XKB_KEY_Next, SDLK_PAGEDOWN},
    {XKB_KEY_Right, SDLK_RIGHT},
    {XKB_KEY_Left, SDLK_LEFT},
    {XKB_KEY_Down, SDLK_DOWN},
    {XKB_KEY_Up, SDLK_UP},
    {XKB_KEY_Num_Lock, SDLK_NUMLOCKCLEAR},
    {XKB_KEY_KP_Divide, SDLK_KP_DIVIDE},
    {XKB_KEY_KP_Multiply, SDLK_KP_MULTIPLY},
    {XKB_KEY_KP_Subtract, SDLK_KP_MINUS},
    {XKB_KEY_KP_Add, SDLK_KP_PLUS},
    {XKB_KEY_KP_Enter, SDLK_KP_ENTER},
    {XKB_KEY_KP_Separator, SDLK_KP_COMMA},
    {XKB_KEY_Menu, SDLK_APPLICATION},
    {XKB_KEY_Execute, SDLK_EXECUTE},
    {XKB_KEY_Help, SDLK_HELP},
    {XKB_KEY_Select, SDLK_SELECT},
    {XKB_KEY_Cancel, SDLK_CANCEL},
    {XKB_KEY_Clear, SDLK_CLEAR},
    {XKB_KEY_Control_L, SDLK_LCTRL},
    {XKB_KEY_Control_R, SDLK_RCTRL},
    {XKB_KEY_Shift_L, SDLK_LSHIFT},
    {XKB_KEY_Shift_R, SDLK_RSHIFT},
    {XKB_KEY_Alt_L, SDLK_LALT},
    {XKB_KEY_Alt_R, SDLK_RALT},
    {XKB_KEY_Meta_L, SDLK_LALT},
    {XKB_KEY_Meta_R, SDLK_RALT},
    {XKB_KEY_ISO_Level3_Shift, SDLK_RALT},
    {XKB_KEY_Super_L, SDLK_LGUI},
    {XKB_KEY_Super_R, SDLK_RGUI},
    {XKB_KEY_XF86Sleep, SDLK_SLEEP},
    {XKB_KEY_XF86Back, SDLK_AC_BACK},
    {XKB_KEY_XF86Forward, SDLK_AC_FORWARD},
    {XKB_KEY_XF86Refresh, SDLK_AC_REFRESH},
    {XKB_KEY_XF86Stop, SDLK_AC_STOP},
    {XKB_KEY_XF86Search, SDLK_AC_SEARCH},
    {XKB_KEY_XF86Favorites, SDLK_AC_BOOKMARKS},
    {XKB_KEY_XF86HomePage, SDLK_AC_HOME},
    {XKB_KEY_XF86AudioMute, SDLK_AUDIOMUTE},
    {XKB_KEY_XF86AudioLowerVolume, SDLK_VOLUMEDOWN},
    {XKB_KEY_XF86AudioRaiseVolume, SDLK_VOLUMEUP},
    {XKB_KEY_XF86AudioNext, SDLK_AUDIONEXT},
    {XKB_KEY_XF86AudioPrev, SDLK_AUDIOPREV},
    {XKB_KEY_XF86AudioStop, SDLK_AUDIOSTOP},
    {XKB_KEY_XF86AudioPlay, SDLK_AUDIOPLAY},
    {XKB_KEY_XF86Mail, SDLK_MAIL},
    {XKB_KEY_XF86AudioMedia, SDLK_MEDIASELECT},
    {XKB_KEY_XF86MyComputer, SDLK_COMPUTER},
    {XKB_KEY_XF86Calculator, SDLK_CALCULATOR},
};

// The keypad's digit keys by their two faces: the digit (Num Lock on) and
// the editing key drawn on it.
struct KeypadSymbol {
    // The symbol when the key types a digit or the decimal sign; only a match of this one as the
    // typed symbol counts as Num Lock on.
    xkb_keysym_t number;
    xkb_keysym_t editing;
    // One SDL key stands for both faces, so the face itself has to travel separately, as the flag
    // SdlKeyOf returns.
    SDL_Keycode key;
};
constexpr KeypadSymbol kKeypad[] = {
    {XKB_KEY_KP_0, XKB_KEY_KP_Insert, SDLK_KP_0},     {XKB_KEY_KP_1, XKB_KEY_KP_End, SDLK_KP_1},
    {XKB_KEY_KP_2, XKB_KEY_KP_Down, SDLK_KP_2},       {XKB_KEY_KP_3, XKB_KEY_KP_Next, SDLK_KP_3},
    {XKB_KEY_KP_4, XKB_KEY_KP_Left, SDLK_KP_4},       {XKB_KEY_KP_5, XKB_KEY_KP_Begin, SDLK_KP_5},
    {XKB_KEY_KP_6, XKB_KEY_KP_Right, SDLK_KP_6},      {XKB_KEY_KP_7, XKB_KEY_KP_Home, SDLK_KP_7},
    {XKB_KEY_KP_8, XKB_KEY_KP_Up, SDLK_KP_8},         {XKB_KEY_KP_9, XKB_KEY_KP_Prior, SDLK_KP_9},
    {XKB_KEY_KP_Decimal, XKB_KEY_KP_Delete, SDLK_KP_PERIOD},
};

// The keys whose place names a US key (letters, digits, punctuation), by
// their evdev code: a layout's own character on them takes that key's code.
constexpr std::pair<unsigned, SDL_Scancode> kPlaces[] = {
    {KEY_A, SDL_SCANCODE_A}, {KEY_B, SDL_SCANCODE_B}, {KEY_C, SDL_SCANCODE_C}, {KEY_D, SDL_SCANCODE_D},
    {KEY_E, SDL_SCANCODE_E}, {KEY_F, SDL_SCANCODE_F}, {KEY_G, SDL_SCANCODE_G}, {KEY_H, SDL_SCANCODE_H},
    {KEY_I, SDL_SCANCODE_I}, {KEY_J, SDL_SCANCODE_J}, {KEY_K, SDL_SCANCODE_K}, {KEY_L, SDL_SCANCODE_L},
    {KEY_M, SDL_SCANCODE_M}, {KEY_N, SDL_SCANCODE_N}, {KEY_O, SDL_SCANCODE_O}, {KEY_P, SDL_SCANCODE_P},
    {KEY_Q, SDL_SCANCODE_Q}, {KEY_R, SDL_SCANCODE_R}, {KEY_S, SDL_SCANCODE_S}, {KEY_T, SDL_SCANCODE_T},
    {KEY_U, SDL_SCANCODE_U}, {KEY_V, SDL_SCANCODE_V}, {KEY_W, SDL_SCANCODE_W}, {KEY_X, SDL_SCANCODE_X},
    {KEY_Y, SDL_SCANCODE_Y}, {KEY_Z, SDL_SCANCODE_Z}, {KEY_1, SDL_SCANCODE_1}, {KEY_2, SDL_SCANCODE_2},
    {KEY_3, SDL_SCANCODE_3}, {KEY_4, SDL_SCANCODE_4}, {KEY_5, SDL_SCANCODE_5}, {KEY_6, SDL_SCANCODE_6},
    {KEY_7, SDL_SCANCODE_7}, {KEY_8, SDL_SCANCODE_8}, {KEY_9, SDL_SCANCODE_9}, {KEY_0, SDL_SCANCODE_0},
    {KEY_MINUS, SDL_SCANCODE_MINUS}, {KEY_EQUAL, SDL_SCANCODE_EQUALS}, {KEY_LEFTBRACE, SDL_SCANCODE_LEFTBRACKET},
    {KEY_RIGHTBRACE, SDL_SCANCODE_RIGHTBRACKET}, {KEY_SEMICOLON, SDL_SCANCODE_SEMICOLON},
    {KEY_APOSTROPHE, SDL_SCANCODE_APOSTROPHE}, {KEY_GRAVE, SDL_SCANCODE_GRAVE},
    {KEY_BACKSLASH, SDL_SCANCODE_BACKSLASH}, {KEY_COMMA, SDL_SCANCODE_COMMA}, {KEY_DOT, SDL_SCANCODE_PERIOD},
    {KEY_SLASH, SDL_SCANCODE_SLASH}, {KEY_102ND, SDL_SCANCODE_NONUSBACKSLASH},
};

// xkbcommon's key codes are evdev's, eight higher.
constexpr xkb_keycode_t kEvdevOffset = 8;

// Searches by physical position, independent of the layout. KEY_A is 30 in evdev, so xkb code 38
// gives SDL_SCANCODE_A. A key outside the table, such as Return, gives SDL_SCANCODE_UNKNOWN.
SDL_Scancode PlaceOf(xkb_keycode_t code)
{
    for (const auto& [evdev, place] : kPlaces)
        if (evdev + kEvdevOffset == code)
            return place;
    return SDL_SCANCODE_UNKNOWN;
}

// The SDL key that names the key, and whether Num Lock is to be taken as on
// (the keypad key shows its digit face).
std::pair<SDL_Keycode, bool> SdlKeyOf(const XkbKey& key)
{
    // Either symbol may show either face, so all four pairings are tried. A key with base KP_End
    // and typed KP_1 gives SDLK_KP_1 and true; with typed KP_End it gives the same key and false.
    // This comes before the character fallback, which would turn a base of KP_1 into the plain
    // digit 1.
    for (const KeypadSymbol& keypad : kKeypad)
        if (key.typed == keypad.number || key.typed == keypad.editing || key.base == keypad.number ||
            key.base == keypad.editing)
            return {keypad.key, key.typed == keypad.number};
    // The xkb symbols F1 to F24 are consecutive, but SDL's codes run in two blocks, F1 to F12 and
    // F13 to F24. F12 has offset 11 and becomes SDLK_F1 + 11; F13 has offset 12 and starts again
    // from SDLK_F13. A single run from SDLK_F1 would give F13 the code of another key.
    if (key.base >= XKB_KEY_F1 && key.base <= XKB_KEY_F24)
        return {key.base - XKB_KEY_F1 < 12 ? SDLK_F1 + static_cast<SDL_Keycode>(key.base - XKB_KEY_F1)
                                           : SDLK_F13 + static_cast<SDL_Keycode>(key.base - XKB_KEY_F13),
                false};
    // Matching uses the first-level symbol, so held modifiers don't change which key is found. It
    // has to precede the fallback below: Return, for one, converts to character 13, which is under
    // the space and would end as SDLK_UNKNOWN.
    for (const auto& [symbol, sdl] : kNamedSymbols)
        if (symbol == key.base)
            return {sdl, false};
    // A character key is named by its character alone, lower case, as SDL names it.
    std::uint32_t ch = xkb_keysym_to_utf32(xkb_keysym_to_lower(key.base));
    // A symbol with no character converts to 0, so it too falls below the space and becomes
    // SDLK_UNKNOWN. A base of A or a gives 97, the code of SDLK_a.
    return {ch >= ' ' ? static_cast<SDL_Keycode>(ch) : SDLK_UNKNOWN, false};
}

}  // namespace

KeyStroke KeyFromXkb(const XkbKey& key)
{
    // The second value comes from the keypad match alone and is false for other keys.
    auto [sdl, numbers] = SdlKeyOf(key);
    // Num Lock is inferred from the symbol the key gives, not from the lock's own state, so the
    // mask agrees with the face that was typed.
    Uint16 mod = numbers ? KMOD_NUM : 0;
    // XkbKey doesn't record which side a modifier is on, so the left-hand bit stands for both.
    if (key.shift)
        mod |= KMOD_LSHIFT;
    if (key.ctrl)
        mod |= KMOD_LCTRL;
    if (key.alt)
        mod |= KMOD_LALT;
    // Both the symbol's key and the position are passed on, as a layout may put a character of its
    // own on a US key's place.
    KeyStroke stroke = KeyFromSdl(sdl, PlaceOf(key.code), mod);
    // Set only after the lookup, so KeyFromSdl doesn't see a Ctrl or Alt that stands for AltGr.
    // Both flags are turned on whatever the lookup returned.
    if (key.altGr) {
        stroke.ctrl = true;
        stroke.alt = true;
    }
    return stroke;
}

}  // namespace display

#endif  // POCKMARK_HAVE_SDL && POCKMARK_HAVE_WAYLAND
