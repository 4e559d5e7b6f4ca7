/*
 * Turns SDL's events, and the window-system events they are made from, into a queue of input
 * events that next() empties. A key the window system tells of waits in raw_ until a later event
 * shows whether SDL made a key event of it: if so, that event replaces it, otherwise it is queued
 * by itself. Text arrives after its key press and is written into that press while it is still the
 * last event queued, which keyAwaitsText_ tracks. Both events of a key must be translated before
 * next() is called, since next() queues a waiting raw key at once and the key would come twice.
 */
#ifdef POCKMARK_HAVE_SDL

#include "sdl_input.h"

#include "code_page.h"
#include "sdl_keys.h"
#include "x11_raw_keys.h"

#include <algorithm>
#include <utility>

namespace display {

namespace {

std::optional<int> ButtonOf(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return InputEvent::Left;
    case SDL_BUTTON_RIGHT: return InputEvent::Right;
    case SDL_BUTTON_MIDDLE: return InputEvent::Middle;
    default: return std::nullopt;
    }
}

// Whether the key may type text: the modifiers and locks type none, so
// text after them is another key's.
bool MayType(WORD vk)
{
    switch (vk) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
        return false;
    default:
        return true;
    }
}

// Whether SDL makes the event from the window system's input.
bool IsInput(Uint32 type)
{
    switch (type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return true;
    default:
        return false;
    }
}

}  // namespace

// The sides are at least 1 so that the clamps have a valid range: a width of 0 becomes 1, and x
// can only be 0. width_ and height_ must stay declared before x_ and y_, whose initial values read
// them.
SdlInput::SdlInput(int width, int height, int x, int y)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), x_(std::clamp(x, 0, width_ - 1)),
      y_(std::clamp(y, 0, height_ - 1))
{
}

void SdlInput::warped(int x, int y)
{
    // Clamped as motions are, or the echo would not match: on a width of 640, a warp to x = 700 is
    // kept as 639. The position changes at once, so the echo has nothing left to tell.
    x_ = std::clamp(x, 0, width_ - 1);
    y_ = std::clamp(y, 0, height_ - 1);
    warp_ = POINT{static_cast<std::int16_t>(x_), static_cast<std::int16_t>(y_)};
}

POINT SdlInput::position() const { return POINT{static_cast<std::int16_t>(x_), static_cast<std::int16_t>(y_)}; }

void SdlInput::translate(const RawEvent& raw)
{
    // Set anew by each window-system event, with or without a key, and so holds for the SDL events
    // that follow it.
    othersInput_ = held_ && raw.sentInput;
    if (!raw.key)
        return;
    passRawKey();
    if (!othersInput_)
        raw_ = raw.key;
}

void SdlInput::translate(const SDL_Event& event)
{
    if (std::optional<RawEvent> raw = RawEventOf(event)) {
        translate(*raw);
        return;
    }
    // What SDL made of another client's input while held goes no further.
    if (othersInput_ && IsInput(event.type))
        return;
    // The X event of a key comes just before SDL's key event for it, if SDL makes one.
    std::optional<RawKey> ownRaw;
    // A key event takes the waiting raw key, so that it is not queued as well. Other events queue
    // it first, which keeps the order of input; a window-system event that tells nothing leaves it
    // waiting.
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)
        ownRaw = std::exchange(raw_, std::nullopt);
    else if (event.type != SDL_SYSWMEVENT)
        passRawKey();
    switch (event.type) {
    case SDL_KEYDOWN:  // autorepeat comes as further presses, as on Windows
        key(event.key, InputEvent::Type::KeyDown, ownRaw);
        break;
    case SDL_KEYUP:
        key(event.key, InputEvent::Type::KeyUp, ownRaw);
        break;
    case SDL_TEXTINPUT:
        text(event.text.text);
        break;
    case SDL_MOUSEMOTION: {  // the echo of our own warp is dropped once
        int x = std::clamp(event.motion.x, 0, width_ - 1);
        int y = std::clamp(event.motion.y, 0, height_ - 1);
        if (warp_ && warp_->x == x && warp_->y == y) {
            warp_.reset();
            return;
        }
        moveTo(x, y);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
        button(event.button, InputEvent::Type::ButtonDown);
        break;
    case SDL_MOUSEBUTTONUP:
        button(event.button, InputEvent::Type::ButtonUp);
        break;
    default:  // not input
        break;
    }
}

void SdlInput::passRawKey()
{
    if (!raw_)
        return;
    InputEvent event;
    event.type = raw_->down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    event.x = x_;
    event.y = y_;
    event.vk = raw_->vk;
    pending_.push_back(event);
    keyAwaitsText_ = raw_->down;
    raw_.reset();
}

std::optional<InputEvent> SdlInput::next()
{
    passRawKey();
    if (pending_.empty())
        return std::nullopt;
    InputEvent event = std::move(pending_.front());
    pending_.pop_front();
    // Once the press is taken, text can no longer join it and comes as a press of its own.
    keyAwaitsText_ = keyAwaitsText_ && !pending_.empty();
    return event;
}

void SdlInput::moveTo(int x, int y)
{
    x_ = x;
    y_ = y;
    InputEvent move;
    move.type = InputEvent::Type::MouseMove;
    move.x = x;
    move.y = y;
    pending_.push_back(move);
    keyAwaitsText_ = false;
}

void SdlInput::key(const SDL_KeyboardEvent& key, InputEvent::Type type, const std::optional<RawKey>& ownRaw)
{
    bool rightAlt = key.keysym.scancode == SDL_SCANCODE_RALT;
    // Decided on the press and kept, so that the release sends the same pair of keys.
    if (rightAlt && type == InputEvent::Type::KeyDown)
        rightAltIsAltGr_ = ownRaw && ownRaw->shiftsLevel;
    KeyStroke stroke = KeyFromSdl(key.keysym.sym, key.keysym.scancode, key.keysym.mod, rightAltIsAltGr_);
    if (rightAlt && rightAltIsAltGr_) {
        // Windows reports AltGr as a Ctrl that goes down before the Alt.
        KeyStroke control = stroke;
        control.vk = VK_CONTROL;
        // The right Alt is not yet down when this Ctrl is, so only a left Alt counts.
        if (type == InputEvent::Type::KeyDown)
            control.alt = (key.keysym.mod & KMOD_LALT) != 0;
        push(control, type);
    }
    push(stroke, type);
}

void SdlInput::push(const KeyStroke& stroke, InputEvent::Type type)
{
    InputEvent event;
    event.type = type;
    event.x = x_;
    event.y = y_;
    event.vk = stroke.vk;
    event.ch = stroke.ch;
    event.shift = stroke.shift;
    event.ctrl = stroke.ctrl;
    event.alt = stroke.alt;
    pending_.push_back(event);
    keyAwaitsText_ = type == InputEvent::Type::KeyDown && MayType(stroke.vk);
}

void SdlInput::text(const char* utf8)
{
    for (std::optional<char> ch : Cp1252FromUtf8(utf8)) {
        // One press takes one character: if a key types two, the second gets its own press and
        // release, and is written to the press, one before the last event.
        if (!keyAwaitsText_) {
            InputEvent press;
            press.type = InputEvent::Type::KeyDown;
            press.x = x_;
            press.y = y_;
            press.vk = kKeyWithoutCode;
            pending_.push_back(press);
            InputEvent release = press;
            release.type = InputEvent::Type::KeyUp;
            pending_.push_back(release);
        }
        // The character belongs to the last press made for it.
        auto press = keyAwaitsText_ ? pending_.rbegin() : pending_.rbegin() + 1;
        press->ch = ch.value_or('\0');
        press->untypable = !ch;
        keyAwaitsText_ = false;
    }
}

void SdlInput::button(const SDL_MouseButtonEvent& button, InputEvent::Type type)
{
    std::optional<int> which = ButtonOf(button.button);
    if (!which)
        return;
    // A press where the pointer was not yet reported moves it there first.
    int x = std::clamp(button.x, 0, width_ - 1);
    int y = std::clamp(button.y, 0, height_ - 1);
    // Compared first, so a click in place queues no motion.
    if (x != x_ || y != y_)
        moveTo(x, y);
    InputEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    event.button = *which;
    pending_.push_back(event);
    keyAwaitsText_ = false;
}

}  // namespace display

#endif  // POCKMARK_HAVE_SDL
