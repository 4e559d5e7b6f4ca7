#ifdef POCKMARK_HAVE_SDL

#include "display/sdl_keys.h"

#include <gtest/gtest.h>

#include <optional>

namespace display_test {
namespace {

struct KeyCase {
    SDL_Keycode key;
    Uint16 mod;
    std::optional<display::KeyStroke> stroke;  // vk, ch, shift, ctrl, alt
};

using display::KeyStroke;

constexpr Uint16 kShift = KMOD_LSHIFT;
constexpr Uint16 kCtrl = KMOD_RCTRL;
constexpr Uint16 kAlt = KMOD_LALT;
constexpr Uint16 kCaps = KMOD_CAPS;

class SdlKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(SdlKeyTest, KeyBecomesItsWindowsStroke)
{
    const KeyCase& c = GetParam();
    std::optional<KeyStroke> stroke = display::KeyFromSdl(c.key, c.mod);
    ASSERT_EQ(stroke.has_value(), c.stroke.has_value()) << SDL_GetKeyName(c.key);
    if (!stroke)
        return;
    EXPECT_EQ(stroke->vk, c.stroke->vk) << SDL_GetKeyName(c.key);
    EXPECT_EQ(stroke->ch, c.stroke->ch) << SDL_GetKeyName(c.key);
    EXPECT_EQ(stroke->shift, c.stroke->shift) << SDL_GetKeyName(c.key);
    EXPECT_EQ(stroke->ctrl, c.stroke->ctrl) << SDL_GetKeyName(c.key);
    EXPECT_EQ(stroke->alt, c.stroke->alt) << SDL_GetKeyName(c.key);
}

INSTANTIATE_TEST_SUITE_P(
    Letters, SdlKeyTest,
    testing::Values(KeyCase{SDLK_a, 0, KeyStroke{'A', 'a', false, false, false}},
                    KeyCase{SDLK_z, kShift, KeyStroke{'Z', 'Z', true, false, false}},
                    KeyCase{SDLK_q, kCaps, KeyStroke{'Q', 'Q', false, false, false}},
                    KeyCase{SDLK_q, kCaps | kShift, KeyStroke{'Q', 'q', true, false, false}},
                    KeyCase{SDLK_c, kCtrl, KeyStroke{'C', '\x03', false, true, false}},
                    KeyCase{SDLK_c, kCtrl | kCaps, KeyStroke{'C', '\x03', false, true, false}},
                    KeyCase{SDLK_o, kAlt, KeyStroke{'O', 'o', false, false, true}}));

INSTANTIATE_TEST_SUITE_P(
    DigitsAndPunctuation, SdlKeyTest,
    testing::Values(KeyCase{SDLK_0, 0, KeyStroke{'0', '0', false, false, false}},
                    KeyCase{SDLK_1, kShift, KeyStroke{'1', '!', true, false, false}},
                    KeyCase{SDLK_9, kShift, KeyStroke{'9', '(', true, false, false}},
                    KeyCase{SDLK_KP_7, 0, KeyStroke{'7', '7', false, false, false}},
                    KeyCase{SDLK_MINUS, 0, KeyStroke{0xBD, '-', false, false, false}},
                    KeyCase{SDLK_MINUS, kShift, KeyStroke{0xBD, '_', true, false, false}},
                    KeyCase{SDLK_SEMICOLON, kShift, KeyStroke{0xBA, ':', true, false, false}},
                    KeyCase{SDLK_QUOTE, kShift, KeyStroke{0xDE, '"', true, false, false}},
                    KeyCase{SDLK_BACKSLASH, 0, KeyStroke{0xDC, '\\', false, false, false}},
                    KeyCase{SDLK_SLASH, kShift, KeyStroke{0xBF, '?', true, false, false}},
                    KeyCase{SDLK_PERIOD, kCtrl, KeyStroke{0xBE, 0, false, true, false}},
                    KeyCase{SDLK_SPACE, 0, KeyStroke{VK_SPACE, ' ', false, false, false}}));

INSTANTIATE_TEST_SUITE_P(
    NamedKeys, SdlKeyTest,
    testing::Values(KeyCase{SDLK_F1, 0, KeyStroke{VK_F1, 0, false, false, false}},
                    KeyCase{SDLK_F12, 0, KeyStroke{VK_F12, 0, false, false, false}},
                    KeyCase{SDLK_F4, kAlt, KeyStroke{VK_F4, 0, false, false, true}},
                    KeyCase{SDLK_RETURN, 0, KeyStroke{VK_RETURN, '\r', false, false, false}},
                    KeyCase{SDLK_KP_ENTER, 0, KeyStroke{VK_RETURN, '\r', false, false, false}},
                    KeyCase{SDLK_ESCAPE, 0, KeyStroke{VK_ESCAPE, '\x1B', false, false, false}},
                    KeyCase{SDLK_TAB, kShift, KeyStroke{VK_TAB, '\t', true, false, false}},
                    KeyCase{SDLK_BACKSPACE, 0, KeyStroke{VK_BACK, '\b', false, false, false}},
                    KeyCase{SDLK_LEFT, 0, KeyStroke{VK_LEFT, 0, false, false, false}},
                    KeyCase{SDLK_RIGHT, 0, KeyStroke{VK_RIGHT, 0, false, false, false}},
                    KeyCase{SDLK_UP, 0, KeyStroke{VK_UP, 0, false, false, false}},
                    KeyCase{SDLK_DOWN, kShift, KeyStroke{VK_DOWN, 0, true, false, false}},
                    KeyCase{SDLK_HOME, 0, KeyStroke{VK_HOME, 0, false, false, false}},
                    KeyCase{SDLK_END, 0, KeyStroke{VK_END, 0, false, false, false}},
                    KeyCase{SDLK_DELETE, 0, KeyStroke{VK_DELETE, 0, false, false, false}},
                    KeyCase{SDLK_INSERT, 0, KeyStroke{VK_INSERT, 0, false, false, false}},
                    KeyCase{SDLK_PAGEUP, 0, KeyStroke{VK_PRIOR, 0, false, false, false}},
                    KeyCase{SDLK_PAGEDOWN, kCtrl, KeyStroke{VK_NEXT, 0, false, true, false}}));

INSTANTIATE_TEST_SUITE_P(
    Modifiers, SdlKeyTest,
    testing::Values(KeyCase{SDLK_LSHIFT, kShift, KeyStroke{VK_SHIFT, 0, true, false, false}},
                    KeyCase{SDLK_RSHIFT, 0, KeyStroke{VK_SHIFT, 0, false, false, false}},
                    KeyCase{SDLK_LCTRL, kCtrl, KeyStroke{VK_CONTROL, 0, false, true, false}},
                    KeyCase{SDLK_RCTRL, 0, KeyStroke{VK_CONTROL, 0, false, false, false}},
                    KeyCase{SDLK_LALT, kAlt, KeyStroke{VK_MENU, 0, false, false, true}},
                    KeyCase{SDLK_RALT, KMOD_RALT, KeyStroke{VK_MENU, 0, false, false, true}}));

INSTANTIATE_TEST_SUITE_P(KeysWithoutMeaning, SdlKeyTest,
                         testing::Values(KeyCase{SDLK_CAPSLOCK, 0, std::nullopt},
                                         KeyCase{SDLK_AUDIOPLAY, 0, std::nullopt},
                                         KeyCase{SDLK_LGUI, 0, std::nullopt},
                                         KeyCase{0x00E9, 0, std::nullopt}));  // é, not on the US layout

}  // namespace
}  // namespace display_test

#endif  // POCKMARK_HAVE_SDL
