// The keyboard as the compositor describes it: its keymap and modifier state
// (xkbcommon), dead keys and compose sequences (xkbcommon's compose tables
// for the locale), and the repeat of held keys at the rate it announces.
// Each press becomes a key event with its Windows code and the character it
// types in code page 1252.
#pragma once

#include "backend.h"
#include "wayland_keys.h"

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace display {

class WaylandKeyboard {
public:
    using Clock = std::chrono::steady_clock;

    WaylandKeyboard();
    ~WaylandKeyboard();
    WaylandKeyboard(const WaylandKeyboard&) = delete;
    WaylandKeyboard& operator=(const WaylandKeyboard&) = delete;

    // The compositor's keymap in xkb's text form; false when it cannot be read
    // (the keys then come without codes until a readable one comes).
    bool useKeymap(const std::string& text);
    void modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked, std::uint32_t group);
    // Reads the locale's compose table, when not yet read: about as long as
    // a frame takes, so it is done while the compositor shows the first one
    // (else at the first key).
    void prepareCompose();
    // Held keys repeat `rate` times a second after `delay` ms; a rate of 0 turns repeat off.
    void repeatInfo(std::int32_t rate, std::int32_t delay);

    // The event for a press or release of the key (an evdev code); nothing
    // before a keymap came. A press of a key that repeats starts its repeat.
    std::optional<InputEvent> key(std::uint32_t evdev, bool down, Clock::time_point now);
    // The keyboard left the saver's surfaces: nothing repeats.
    void left() { repeating_.reset(); }

    // When the held key next repeats, if one does.
    std::optional<Clock::time_point> nextRepeat() const;
    // The repeat that is due by now, if any.
    std::optional<InputEvent> repeat(Clock::time_point now);

private:
    // The character the press types, through the compose table.
    std::string typed(xkb_keycode_t code, xkb_keysym_t sym);

    std::unique_ptr<xkb_context, void (*)(xkb_context*)> context_;
    std::unique_ptr<xkb_keymap, void (*)(xkb_keymap*)> keymap_;
    std::unique_ptr<xkb_state, void (*)(xkb_state*)> state_;
    std::unique_ptr<xkb_compose_table, void (*)(xkb_compose_table*)> composeTable_;
    std::unique_ptr<xkb_compose_state, void (*)(xkb_compose_state*)> compose_;
    std::chrono::milliseconds interval_{40};
    std::chrono::milliseconds delay_{600};
    bool repeats_ = true;
    struct Repeating {
        std::uint32_t evdev;
        InputEvent event;
        Clock::time_point next;
    };
    std::optional<Repeating> repeating_;
    bool composeRead_ = false;
};

// The key event for a press or release of key, which typed text (UTF-8).
InputEvent KeyEventFor(const XkbKey& key, const std::string& text, bool down);

}  // namespace display
