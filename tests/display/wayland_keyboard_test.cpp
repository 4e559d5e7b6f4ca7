// The keyboard through a real keymap (German, as xkbcommon compiles it) and
// the compose table of the locale: AltGr's characters, dead keys, control
// codes, and the repeat of held keys.
#if defined(POCKMARK_HAVE_SDL) && defined(POCKMARK_HAVE_WAYLAND)

#include "display/wayland_keyboard.h"

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

using Clock = display::WaylandKeyboard::Clock;
using std::chrono::milliseconds;

// Sends evdev key codes and modifier masks to a WaylandKeyboard and checks the input events that
// come back. SetUp makes the keyboard under a fixed locale, compiles the German layout and hands
// it over as text, keeping its own compiled copy so that hold can look up modifier bits. Modifiers
// set by hold stay in force over later presses, and press sends a key down and up at the one
// instant now_. The repeat test passes in later times rather than waiting for them. TearDown puts
// back the LC_ALL that the process had.
class GermanKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The compose table is the locale's: one with dead keys.
        if (const char* locale = std::getenv("LC_ALL"))
            locale_ = locale;
        // Set before the keyboard is made, so that it already holds if the constructor looks up
        // the locale.
        setenv("LC_ALL", "en_US.UTF-8", 1);
        keyboard_ = std::make_unique<display::WaylandKeyboard>();
        // Released when SetUp returns; the keymap keeps its own reference to the context.
        std::unique_ptr<xkb_context, void (*)(xkb_context*)> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS),
                                                                     xkb_context_unref);
        xkb_rule_names names{"evdev", "pc105", "de", "", ""};
        keymap_.reset(xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
        ASSERT_TRUE(keymap_) << "xkbcommon has no German layout";
        // xkbcommon gives this string to the caller to free, hence std::free as the deleter.
        std::unique_ptr<char, void (*)(void*)> text(xkb_keymap_get_as_string(keymap_.get(), XKB_KEYMAP_FORMAT_TEXT_V1),
                                                    std::free);
        ASSERT_TRUE(keyboard_->useKeymap(text.get()));
    }

    void TearDown() override
    {
        if (locale_)
            setenv("LC_ALL", locale_->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }

    // Holds the modifiers named (as the compositor's modifiers event would).
    void hold(std::initializer_list<const char*> modifiers)
    {
        // Bit n stands for the modifier with index n in this keymap: indices 0 and 2 together give
        // 1 | 4 = 5. A name the keymap lacks yields XKB_MOD_INVALID, which is no usable shift
        // count.
        std::uint32_t mask = 0;
        for (const char* name : modifiers)
            mask |= 1u << xkb_keymap_mod_get_index(keymap_.get(), name);
        keyboard_->modifiers(mask, 0, 0, 0);
    }

    // Returns the event of the key going down; the release's result is dropped. If no event came,
    // the test is marked failed and a default event goes back, so callers can still read its
    // fields.
    display::InputEvent press(unsigned evdev)
    {
        std::optional<display::InputEvent> event = keyboard_->key(evdev, true, now_);
        EXPECT_TRUE(event);
        keyboard_->key(evdev, false, now_);
        return event.value_or(display::InputEvent{});
    }

    std::unique_ptr<display::WaylandKeyboard> keyboard_;
    std::unique_ptr<xkb_keymap, void (*)(xkb_keymap*)> keymap_{nullptr, xkb_keymap_unref};
    Clock::time_point now_ = Clock::now();
    std::optional<std::string> locale_;
};

TEST_F(GermanKeyboard, AltGrTypesAtAndEuroWithCtrlAndAltHeld)
{
    // Mod5 is the modifier that selects the third level of the layout, where @ and the euro sign
    // lie.
    hold({"Mod5"});
    display::InputEvent at = press(KEY_Q);
    EXPECT_EQ(at.type, display::InputEvent::Type::KeyDown);
    EXPECT_EQ(at.vk, 'Q');
    EXPECT_EQ(at.ch, '@');
    // Neither Control nor Mod1 was held, so both flags come from AltGr alone.
    EXPECT_TRUE(at.ctrl && at.alt);
    display::InputEvent euro = press(KEY_E);
    EXPECT_EQ(euro.ch, '\x80');  // the euro sign in code page 1252
    EXPECT_TRUE(euro.ctrl && euro.alt);
}

TEST_F(GermanKeyboard, LettersFollowTheLayoutAndShift)
{
    EXPECT_EQ(press(KEY_Y).vk, 'Z');  // the German Z is where the US Y is
    EXPECT_EQ(press(KEY_Y).ch, 'z');
    hold({"Shift"});
    EXPECT_EQ(press(KEY_Y).ch, 'Z');
    EXPECT_TRUE(press(KEY_Y).shift);
}

TEST_F(GermanKeyboard, CtrlTypesTheControlCodeNotTheLetter)
{
    hold({"Control"});
    display::InputEvent event = press(KEY_A);
    // The letter's low five bits: 0x61 & 0x1F = 0x01.
    EXPECT_EQ(event.ch, '\x01');
    EXPECT_TRUE(event.ctrl);
    EXPECT_FALSE(event.alt);
}

TEST_F(GermanKeyboard, AltAloneTypesTheLetterWithTheSystemKey)
{
    hold({"Mod1"});
    display::InputEvent event = press(KEY_O);
    EXPECT_EQ(event.vk, 'O');
    EXPECT_EQ(event.ch, 'o');
    EXPECT_TRUE(event.alt);
    EXPECT_FALSE(event.ctrl);
}

TEST_F(GermanKeyboard, ADeadKeyTypesNothingAndJoinsTheNextLetter)
{
    // The key left of 1 is the dead circumflex on a German keyboard.
    display::InputEvent dead = press(KEY_GRAVE);
    // press expects an event, so the dead key still reports that it went down, only without a
    // character.
    EXPECT_EQ(dead.ch, 0);
    EXPECT_EQ(press(KEY_E).ch, '\xEA');  // e with circumflex
    // The first e used up the accent, so the second is plain.
    EXPECT_EQ(press(KEY_E).ch, 'e');
}

TEST_F(GermanKeyboard, AHeldKeyRepeatsAtTheAnnouncedRate)
{
    keyboard_->repeatInfo(25, 600);
    ASSERT_TRUE(keyboard_->key(KEY_A, true, now_));
    EXPECT_EQ(keyboard_->nextRepeat(), now_ + milliseconds(600));
    // One millisecond early gives nothing and must leave the schedule as it was, since the next
    // call still repeats.
    EXPECT_FALSE(keyboard_->repeat(now_ + milliseconds(599)));
    std::optional<display::InputEvent> again = keyboard_->repeat(now_ + milliseconds(600));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->type, display::InputEvent::Type::KeyDown);
    EXPECT_EQ(again->ch, 'a');
    // 25 repeats a second are 1000 / 25 = 40 ms apart, so the next is due at 600 + 40.
    EXPECT_EQ(keyboard_->nextRepeat(), now_ + milliseconds(640));
    keyboard_->key(KEY_A, false, now_ + milliseconds(650));
    EXPECT_EQ(keyboard_->nextRepeat(), std::nullopt);
}

TEST_F(GermanKeyboard, ModifiersAndARateOfZeroDoNotRepeat)
{
    keyboard_->repeatInfo(25, 600);
    keyboard_->key(KEY_LEFTSHIFT, true, now_);
    EXPECT_EQ(keyboard_->nextRepeat(), std::nullopt);
    keyboard_->key(KEY_LEFTSHIFT, false, now_);
    // A rate of 0 turns repeating off, whatever the delay. Shift is already up, so only the A is
    // tested here.
    keyboard_->repeatInfo(0, 600);
    keyboard_->key(KEY_A, true, now_);
    EXPECT_EQ(keyboard_->nextRepeat(), std::nullopt);
}

TEST(WaylandKeyboardWithoutKeymap, MakesNoEvents)
{
    display::WaylandKeyboard keyboard;
    EXPECT_FALSE(keyboard.useKeymap("not a keymap"));
    // The refused text leaves the keyboard with no keymap to translate by, so a key press yields
    // nothing.
    EXPECT_EQ(keyboard.key(KEY_A, true, Clock::now()), std::nullopt);
}

}  // namespace

#endif
