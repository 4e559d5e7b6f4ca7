/*
 * Turns the seat's wl_pointer and wl_keyboard events into queued input events. The listeners
 * receive the WaylandSeat as their data pointer, update the shared position and append to
 * pending_; next() takes events from the front after adding a repeat that is due. capabilities()
 * creates and drops the two devices as the seat gains and loses them. started() divides what was
 * already so when the surfaces came up from what is news, both for the pointer's first position
 * and for keys held on entering.
 */
#if defined(POCKMARK_HAVE_SDL) && defined(POCKMARK_HAVE_WAYLAND)

#include "wayland_seat.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace display {

namespace {

// Buttons other than these three give nothing, and the button listener then drops the event.
std::optional<int> ButtonOf(std::uint32_t button)
{
    switch (button) {
    case BTN_LEFT: return InputEvent::Left;
    case BTN_RIGHT: return InputEvent::Right;
    case BTN_MIDDLE: return InputEvent::Middle;
    default: return std::nullopt;
    }
}

// The keymap the compositor sends, read from its descriptor (which is closed).
std::string ReadKeymap(int fd, std::uint32_t size)
{
    std::string text;
    // An empty mapping is an error for mmap, so size 0 goes straight to the failure value; either
    // way the descriptor is closed and the text stays empty.
    void* memory = size > 0 ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    if (memory != MAP_FAILED) {
        const char* bytes = static_cast<const char*>(memory);
        // The announced size includes the terminating NUL, which strnlen leaves out; without a NUL
        // it stops at size.
        text.assign(bytes, strnlen(bytes, size));
        munmap(memory, size);
    }
    close(fd);
    return text;
}

}  // namespace

// The functions fill the listener's members by position, so their order must follow the
// protocol's.
const wl_pointer_listener WaylandSeat::kPointerListener{
    // enter: the pointer takes its shape over the program's surfaces, and is where it entered
    [](void* data, wl_pointer* pointer, std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
        auto* self = static_cast<WaylandSeat*>(data);
        self->shape_.entered(pointer, serial);
        self->pointerAt(surface, x, y, true);
    },
    // leave
    [](void* data, wl_pointer*, std::uint32_t, wl_surface*) {
        auto* self = static_cast<WaylandSeat*>(data);
        self->under_.reset();
        self->underSurface_ = nullptr;
        self->shape_.left();
    },
    // motion
    [](void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
        // Motion names no surface; pointerAt works from the one recorded on enter.
        static_cast<WaylandSeat*>(data)->pointerAt(nullptr, x, y, false);
    },
    // button: at the pointer's position
    [](void* data, wl_pointer*, std::uint32_t serial, std::uint32_t, std::uint32_t button, std::uint32_t state) {
        auto* self = static_cast<WaylandSeat*>(data);
        std::optional<int> which = ButtonOf(button);
        bool pressed = state == WL_POINTER_BUTTON_STATE_PRESSED;
        // A left press that onPress takes isn't queued. The surface passed is null when locate_
        // didn't know the one entered.
        if (!which || (pressed && *which == InputEvent::Left && self->onPress &&
                       self->onPress(self->underSurface_, serial, self->x_, self->y_)))
            return;
        InputEvent event;
        event.type = pressed ? InputEvent::Type::ButtonDown : InputEvent::Type::ButtonUp;
        event.x = self->x_;
        event.y = self->y_;
        event.button = *which;
        self->push(event);
    },
    // axis, frame, axis_source, axis_stop, axis_discrete: the wheel means nothing here
    [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
    [](void*, wl_pointer*) {},
    [](void*, wl_pointer*, std::uint32_t) {},
    [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
    [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
};

const wl_keyboard_listener WaylandSeat::kKeyboardListener{
    // keymap
    [](void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
        auto* self = static_cast<WaylandSeat*>(data);
        // Read before the format is checked, so that the descriptor is closed for an unknown
        // format too.
        std::string text = ReadKeymap(fd, size);
        if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1)
            self->keyboard_.useKeymap(text);
        self->newKeyboard_ = self->started_;
    },
    // enter: keys already held when the focus came are not new presses
    [](void* data, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array* keys) {
        static_cast<WaylandSeat*>(data)->entered(surface, keys);
    },
    // leave
    [](void* data, wl_keyboard*, std::uint32_t, wl_surface*) { static_cast<WaylandSeat*>(data)->keyboard_.left(); },
    // key
    [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key, std::uint32_t state) {
        auto* self = static_cast<WaylandSeat*>(data);
        self->newKeyboard_ = false;
        self->key(key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
    },
    // modifiers
    [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
       std::uint32_t group) { static_cast<WaylandSeat*>(data)->keyboard_.modifiers(depressed, latched, locked, group); },
    // repeat_info
    [](void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
        static_cast<WaylandSeat*>(data)->keyboard_.repeatInfo(rate, delay);
    },
};

WaylandSeat::WaylandSeat(WaylandConnection& connection, int width, int height, Locate locate)
    : connection_(connection), width_(std::max(width, 1)), height_(std::max(height, 1)), locate_(std::move(locate)),
      shape_(connection.compositor(), connection.shm()), x_(width_ / 2), y_(height_ / 2)
{
    connection_.onSeatCapabilities = [this](std::uint32_t capabilities) { this->capabilities(capabilities); };
    // The capabilities may have been announced before the callback was set, so the present ones
    // are applied by hand.
    capabilities(connection_.seatCapabilities());
}

void WaylandSeat::key(std::uint32_t evdev, bool down)
{
    // A key that a new keyboard entered with may still come as a press of its own: it is one press.
    if (enteredWith_.erase(evdev) && down)
        return;
    if (std::optional<InputEvent> event = keyboard_.key(evdev, down, WaylandKeyboard::Clock::now()))
        push(*event);
}

void WaylandSeat::entered(wl_surface* surface, wl_array* keys)
{
    // The focus is reported on every enter, before the test below can return.
    if (onKeyboardFocus)
        onKeyboardFocus(surface);
    // A keyboard that came while the saver runs enters with the key that
    // woke it held: that is a press. Keys held when the saver's surfaces
    // first take the keyboard were pressed before it ran.
    if (!std::exchange(newKeyboard_, false))
        return;
    // The array's size is in bytes: 8 bytes hold two key codes.
    const auto* held = static_cast<const std::uint32_t*>(keys->data);
    for (std::size_t i = 0; i < keys->size / sizeof(std::uint32_t); ++i) {
        // The press goes out before the key is recorded; in the other order key() would find it in
        // enteredWith_ and swallow it.
        key(held[i], true);
        enteredWith_.insert(held[i]);
    }
}

WaylandSeat::~WaylandSeat()
{
    // The callback captures this, and the connection is only referenced here, so it must not keep
    // it.
    connection_.onSeatCapabilities = nullptr;
    pointer_.reset();
    keyboardDevice_.reset();
}

void WaylandSeat::capabilities(std::uint32_t capabilities)
{
    bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    if (pointer && !pointer_) {
        pointer_.reset(wl_seat_get_pointer(connection_.seat()));
        wl_pointer_add_listener(pointer_.get(), &kPointerListener, this);
    } else if (!pointer) {
        // The shape holds a raw wl_pointer, so it lets go before the proxy is destroyed.
        shape_.left();
        pointer_.reset();
        under_.reset();
    }
    if (keyboard && !keyboardDevice_) {
        keyboardDevice_.reset(wl_seat_get_keyboard(connection_.seat()));
        wl_keyboard_add_listener(keyboardDevice_.get(), &kKeyboardListener, this);
    } else if (!keyboard) {
        keyboardDevice_.reset();
        // No release will come from a keyboard that is gone, so a held key's repeat is ended here.
        keyboard_.left();
    }
}

void WaylandSeat::pointerAt(wl_surface* surface, wl_fixed_t x, wl_fixed_t y, bool entered)
{
    if (entered) {
        under_ = surface ? locate_(surface) : std::nullopt;
        underSurface_ = under_ ? surface : nullptr;
    }
    if (!under_)
        return;
    // With place.left 1920 and factor 2, a local x of 10.75 gives 1920 + floor(21.5) = 1941. floor
    // rounds negative points down where a plain cast would go towards zero. The clamp keeps the
    // result on the screen even where the output reaches beyond it.
    int atX = std::clamp(under_->place.left + static_cast<int>(std::floor(wl_fixed_to_double(x) * under_->factor)),
                         0, width_ - 1);
    int atY = std::clamp(under_->place.top + static_cast<int>(std::floor(wl_fixed_to_double(y) * under_->factor)),
                         0, height_ - 1);
    // Where the pointer shows itself as the surfaces come up is where it
    // was all along: no travel. Later, its first showing is reported, and
    // the platform's first report only records.
    if (!std::exchange(pointerKnown_, true) && !started_) {
        x_ = atX;
        y_ = atY;
        return;
    }
    moveTo(atX, atY);
}

void WaylandSeat::moveTo(int x, int y)
{
    if (x == x_ && y == y_)
        return;
    x_ = x;
    y_ = y;
    InputEvent move;
    move.type = InputEvent::Type::MouseMove;
    move.x = x;
    move.y = y;
    pending_.push_back(move);
}

void WaylandSeat::push(InputEvent event)
{
    // Key events carry no position of their own, so they get the pointer's as it is when they are
    // queued, not when they are taken.
    if (event.type == InputEvent::Type::KeyDown || event.type == InputEvent::Type::KeyUp) {
        event.x = x_;
        event.y = y_;
    }
    pending_.push_back(std::move(event));
}

std::optional<InputEvent> WaylandSeat::next()
{
    // At most one repeat is added per call, behind the events already waiting. Until then
    // waiting() doesn't count it; nextRepeat() gives its time.
    if (std::optional<InputEvent> repeat = keyboard_.repeat(WaylandKeyboard::Clock::now()))
        push(*repeat);
    if (pending_.empty())
        return std::nullopt;
    InputEvent event = std::move(pending_.front());
    pending_.pop_front();
    return event;
}

POINT WaylandSeat::position() const { return POINT{static_cast<std::int16_t>(x_), static_cast<std::int16_t>(y_)}; }

void WaylandSeat::warped(int x, int y)
{
    // No MouseMove is queued. The next pointer report is compared with this new position, so it
    // counts as a move if it differs.
    x_ = std::clamp(x, 0, width_ - 1);
    y_ = std::clamp(y, 0, height_ - 1);
}

}  // namespace display

#endif  // POCKMARK_HAVE_SDL && POCKMARK_HAVE_WAYLAND
