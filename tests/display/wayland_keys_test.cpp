// The compositor's keys as Windows sees them: the key symbol names the key,
// and the virtual-key table of the X11 display gives its code.
#if defined(POCKMARK_HAVE_SDL) && defined(POCKMARK_HAVE_WAYLAND)

#include "display/wayland_keys.h"

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace {

// Turns keys as xkbcommon describes them into Windows key strokes and checks the result. The table
// fills an XkbKey with two symbols and a key code, and compares the virtual-key code that
// KeyFromXkb returns. The two single tests also set a modifier flag and look at the character and
// the Ctrl and Alt state of the stroke.
struct SymbolCase {
    const char* label;
    // The symbol that names the key; typed is what the modifiers make of it. The Digit case has 7
    // here and an ampersand there, and must still give '7'.
    xkb_keysym_t base;
    xkb_keysym_t typed;
    unsigned evdev;  // the key's place
    WORD vk;
};

// gtest calls this to show the parameter in its messages; otherwise it would print the struct's
// raw bytes.
void PrintTo(const SymbolCase& c, std::ostream* out) { *out << c.label; }

class WaylandKeyCode : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(WaylandKeyCode, IsTheOneX11Gives)
{
    const SymbolCase& c = GetParam();
    display::XkbKey key;
    key.base = c.base;
    key.typed = c.typed;
    // XKB key codes are the evdev codes plus 8: KEY_Q is 16, so its code is 24.
    key.code = c.evdev + 8;
    EXPECT_EQ(display::KeyFromXkb(key).vk, c.vk);
}

// On the keypad the typed symbol decides: with the same base KP_Home, a typed KP_7 gives
// VK_NUMPAD0 + 7 and a typed KP_Home gives VK_HOME. The labels become test names, so they must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Symbols, WaylandKeyCode,
    ::testing::Values(SymbolCase{"LetterByItsLowerCase", XKB_KEY_a, XKB_KEY_a, KEY_A, 'A'},
                      SymbolCase{"LetterByItsUpperCase", XKB_KEY_Q, XKB_KEY_Q, KEY_Q, 'Q'},
                      SymbolCase{"Digit", XKB_KEY_7, XKB_KEY_ampersand, KEY_7, '7'},
                      SymbolCase{"F13", XKB_KEY_F13, XKB_KEY_F13, KEY_F13, VK_F13},
                      SymbolCase{"F24", XKB_KEY_F24, XKB_KEY_F24, KEY_F24, VK_F24},
                      SymbolCase{"KeypadDigitWithNumLock", XKB_KEY_KP_Home, XKB_KEY_KP_7, KEY_KP7, VK_NUMPAD0 + 7},
                      SymbolCase{"KeypadDigitWithoutNumLock", XKB_KEY_KP_Home, XKB_KEY_KP_Home, KEY_KP7, VK_HOME},
                      SymbolCase{"KeypadDecimal", XKB_KEY_KP_Delete, XKB_KEY_KP_Decimal, KEY_KPDOT, VK_DECIMAL},
                      SymbolCase{"KeypadEnter", XKB_KEY_KP_Enter, XKB_KEY_KP_Enter, KEY_KPENTER, VK_RETURN},
                      SymbolCase{"NumLock", XKB_KEY_Num_Lock, XKB_KEY_Num_Lock, KEY_NUMLOCK, VK_NUMLOCK},
                      SymbolCase{"Super", XKB_KEY_Super_L, XKB_KEY_Super_L, KEY_LEFTMETA, VK_LWIN},
                      SymbolCase{"Menu", XKB_KEY_Menu, XKB_KEY_Menu, KEY_COMPOSE, VK_APPS},
                      SymbolCase{"AltGr", XKB_KEY_ISO_Level3_Shift, XKB_KEY_ISO_Level3_Shift, KEY_RIGHTALT, VK_MENU},
                      // A layout's own letter takes the code of the US key in its place.
                      SymbolCase{"GermanUmlautByItsPlace", XKB_KEY_udiaeresis, XKB_KEY_udiaeresis, KEY_LEFTBRACE,
                                 VK_OEM_4},
                      SymbolCase{"UnnamedKeyWithoutAPlace", XKB_KEY_XF86Launch5, XKB_KEY_XF86Launch5, KEY_PROG3,
                                 display::kKeyWithoutCode}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(WaylandKeyStroke, AltGrIsReportedAsCtrlAndAltHeld)
{
    display::XkbKey key;
    key.base = XKB_KEY_q;
    key.typed = XKB_KEY_at;
    key.code = KEY_Q + 8;
    // The ctrl flag is not set by the test, so the Ctrl and Alt checked below follow from altGr. A
    // real Ctrl with q would type 0x71 & 0x1F = 0x11, which must not appear here.
    key.altGr = true;
    display::KeyStroke stroke = display::KeyFromXkb(key);
    EXPECT_EQ(stroke.vk, 'Q');
    EXPECT_TRUE(stroke.ctrl);
    EXPECT_TRUE(stroke.alt);
    // Its character is what AltGr typed, not Ctrl's control code.
    EXPECT_EQ(stroke.ch, 0);
}

TEST(WaylandKeyStroke, CtrlWithALetterTypesItsControlCode)
{
    display::XkbKey key;
    key.base = XKB_KEY_c;
    key.typed = XKB_KEY_c;
    key.code = KEY_C + 8;
    key.ctrl = true;
    display::KeyStroke stroke = display::KeyFromXkb(key);
    // 0x63 & 0x1F = 0x03.
    EXPECT_EQ(stroke.ch, '\x03');
    EXPECT_FALSE(stroke.alt);
}

}  // namespace

#endif
