/*
 * Turns the compositor's raw key codes into the saver's input events by way of xkbcommon.
 * useKeymap() must succeed before key() gives anything, and modifiers() keeps the state current
 * that key() reads. A press goes through typed(), where compose sequences are applied, and then
 * KeyEventFor(), which settles the character. The client does its own repeating: key() arms it,
 * nextRepeat() says when to wake, and repeat() hands out the stored event.
 */
#if defined(POCKMARK_HAVE_SDL) && defined(POCKMARK_HAVE_WAYLAND)

#include "wayland_keyboard.h"

#include "code_page.h"

#include <cstdlib>
#include <utility>

namespace display {

namespace {

// The locale whose compose sequences apply, as the C library finds it.
const char* ComposeLocale()
{
    // An empty variable counts as unset: with LC_ALL empty, LC_CTYPE missing and LANG de_DE.UTF-8,
    // the last is used.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* value = std::getenv(name); value && *value)
            return value;
    return "C";
}

}  // namespace

InputEvent KeyEventFor(const XkbKey& key, const std::string& text, bool down)
{
    KeyStroke stroke = KeyFromXkb(key);
    InputEvent event;
    event.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    event.vk = stroke.vk;
    event.shift = stroke.shift;
    event.ctrl = stroke.ctrl;
    event.alt = stroke.alt;
    event.ch = stroke.ch;
    // Ctrl types its control code instead (the stroke's already, as is a
    // control character such as Return's); with Alt alone the key's character
    // goes with the system key, for the dialogs' underlined letters.
    bool typesText = !key.ctrl;
    // The stroke's own character has precedence; the text fills in only when there is none. Only
    // its first character is used, and one that has no counterpart leaves ch at 0 and marks the
    // event untypable.
    if (down && typesText && event.ch == 0 && !text.empty()) {
        std::vector<std::optional<char>> characters = Cp1252FromUtf8(text);
        if (!characters.empty()) {
            event.ch = characters.front().value_or('\0');
            event.untypable = !characters.front();
        }
        // A control character typed is not text.
        if (static_cast<unsigned char>(event.ch) < ' ')
            event.ch = 0;
    }
    if (!down)
        event.ch = 0;
    return event;
}

WaylandKeyboard::WaylandKeyboard()
    : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS), xkb_context_unref),
      keymap_(nullptr, xkb_keymap_unref),
      state_(nullptr, xkb_state_unref),
      composeTable_(nullptr, xkb_compose_table_unref),
      compose_(nullptr, xkb_compose_state_unref)
{
}

WaylandKeyboard::~WaylandKeyboard() = default;

void WaylandKeyboard::prepareCompose()
{
    // Marked as read before the attempt, so a locale without a table is not tried again at each
    // key; compose_ then stays null and keys type their own characters.
    if (!context_ || std::exchange(composeRead_, true))
        return;
    composeTable_.reset(
        xkb_compose_table_new_from_locale(context_.get(), ComposeLocale(), XKB_COMPOSE_COMPILE_NO_FLAGS));
    if (composeTable_)
        compose_.reset(xkb_compose_state_new(composeTable_.get(), XKB_COMPOSE_STATE_NO_FLAGS));
}

bool WaylandKeyboard::useKeymap(const std::string& text)
{
    if (!context_)
        return false;
    xkb_keymap* keymap =
        xkb_keymap_new_from_string(context_.get(), text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    // A keymap that does not compile leaves the former one in use.
    if (!keymap)
        return false;
    state_.reset();
    keymap_.reset(keymap);
    state_.reset(xkb_state_new(keymap));
    // The stored event was made under the old keymap.
    repeating_.reset();
    return state_ != nullptr;
}

void WaylandKeyboard::modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                                std::uint32_t group)
{
    // The compositor has worked the masks out already, so they are set as given. The group goes in
    // as the locked layout, with the other two layout arguments 0.
    if (state_)
        xkb_state_update_mask(state_.get(), depressed, latched, locked, 0, 0, group);
}

void WaylandKeyboard::repeatInfo(std::int32_t rate, std::int32_t delay)
{
    repeats_ = rate > 0;
    // A rate of 25 a second gives 40 ms; above 1000 the division gives 0, which is raised to 1 ms.
    if (repeats_)
        interval_ = std::chrono::milliseconds(std::max(1000 / rate, 1));
    delay_ = std::chrono::milliseconds(std::max(delay, 0));
    if (!repeats_)
        repeating_.reset();
}

std::string WaylandKeyboard::typed(xkb_keycode_t code, xkb_keysym_t sym)
{
    prepareCompose();
    // Keys such as Shift are ignored by the feed rather than accepted, so they leave a sequence as
    // it is and drop to the plain lookup below.
    if (compose_ && xkb_compose_state_feed(compose_.get(), sym) == XKB_COMPOSE_FEED_ACCEPTED) {
        switch (xkb_compose_state_get_status(compose_.get())) {
        case XKB_COMPOSE_COMPOSING:  // a dead key or the start of a sequence: nothing typed yet
            return {};
        case XKB_COMPOSE_COMPOSED: {  // the sequence's character
            char text[64] = {};
            xkb_compose_state_get_utf8(compose_.get(), text, sizeof text);
            xkb_compose_state_reset(compose_.get());
            return text;
        }
        case XKB_COMPOSE_CANCELLED:  // a sequence that goes nowhere types nothing
            xkb_compose_state_reset(compose_.get());
            return {};
        case XKB_COMPOSE_NOTHING:  // no sequence: the key's own character
            break;
        }
    }
    char text[64] = {};
    xkb_state_key_get_utf8(state_.get(), code, text, sizeof text);
    return text;
}

std::optional<InputEvent> WaylandKeyboard::key(std::uint32_t evdev, bool down, Clock::time_point now)
{
    if (!state_)
        return std::nullopt;
    // xkb key codes lie 8 above the kernel's: evdev 30 becomes 38.
    xkb_keycode_t code = evdev + 8;
    XkbKey key;
    key.code = code;
    const xkb_keysym_t* symbols = nullptr;
    xkb_layout_index_t layout = xkb_state_key_get_layout(state_.get(), code);
    // Level 0 is the symbol without Shift. On a US layout, Shift+1 gives base 1 and typed the
    // exclamation mark. A key with no valid layout is looked up in layout 0.
    if (xkb_keymap_key_get_syms_by_level(keymap_.get(), code, layout == XKB_LAYOUT_INVALID ? 0 : layout, 0,
                                         &symbols) > 0)
        key.base = symbols[0];
    key.typed = xkb_state_key_get_one_sym(state_.get(), code);
    auto active = [this](const char* name) {
        // The call gives -1 for a modifier the keymap does not know, hence the comparison with 0.
        return xkb_state_mod_name_is_active(state_.get(), name, XKB_STATE_MODS_EFFECTIVE) > 0;
    };
    key.shift = active(XKB_MOD_NAME_SHIFT);
    key.ctrl = active(XKB_MOD_NAME_CTRL);
    key.alt = active(XKB_MOD_NAME_ALT);
    key.altGr = active("Mod5");
    // Releases skip typed(): feeding them too would advance a compose sequence twice for one key.
    InputEvent event = KeyEventFor(key, down ? typed(code, key.typed) : std::string(), down);
    // Only the repeating key's own release stops it; letting go of another key does not.
    if (!down && repeating_ && repeating_->evdev == evdev)
        repeating_.reset();
    // A later key that repeats takes over, while one that does not, such as a modifier, leaves the
    // current one running. The finished event is stored, so repeats do not pass through compose
    // again.
    if (down && repeats_ && xkb_keymap_key_repeats(keymap_.get(), code))
        repeating_ = Repeating{evdev, event, now + delay_};
    return event;
}

std::optional<WaylandKeyboard::Clock::time_point> WaylandKeyboard::nextRepeat() const
{
    if (!repeating_)
        return std::nullopt;
    return repeating_->next;
}

std::optional<InputEvent> WaylandKeyboard::repeat(Clock::time_point now)
{
    if (!repeating_ || now < repeating_->next)
        return std::nullopt;
    // After a long stall the missed repeats are not made up one by one. With next at 100 and an
    // interval of 40, a call at 110 sets 140, but a call at 300 sets 300, not 140.
    repeating_->next = std::max(repeating_->next + interval_, now);
    return repeating_->event;
}

}  // namespace display

#endif  // POCKMARK_HAVE_SDL && POCKMARK_HAVE_WAYLAND
