// The seat's keyboard and pointer, as the platform's input events. Pointer
// positions are in the saver's screen: the position of the surface under the
// pointer plus the surface-local point in device pixels. The pointer's shape
// is set on every enter (see wayland_pointer_shape.h).
#pragma once

#include "backend.h"
#include "wayland_connection.h"
#include "wayland_keyboard.h"
#include "wayland_pointer_shape.h"

#include <wayland-client.h>

#include <deque>
#include <functional>
#include <optional>
#include <set>

namespace display {

class WaylandSeat {
public:
    // Where a surface of the program lies on the screen, and how many screen
    // pixels one surface-local unit is; nothing for another program's surface.
    struct Placed {
        gdi::Rect place;
        double factor = 1;
    };
    using Locate = std::function<std::optional<Placed>(wl_surface*)>;

    // The connection's seat, on a width x height screen.
    WaylandSeat(WaylandConnection& connection, int width, int height, Locate locate);
    ~WaylandSeat();
    WaylandSeat(const WaylandSeat&) = delete;
    WaylandSeat& operator=(const WaylandSeat&) = delete;

    // The oldest input event not yet taken (held keys' repeats among them).
    std::optional<InputEvent> next();
    bool waiting() const { return !pending_.empty(); }
    // When a held key next repeats.
    std::optional<WaylandKeyboard::Clock::time_point> nextRepeat() const { return keyboard_.nextRepeat(); }

    POINT position() const;
    // Whether the pointer's shape shows over the program's surfaces.
    void showPointer(bool shown) { shape_.show(shown); }
    // What typing needs beyond the keymap is read (while the compositor is busy with the first frames).
    void prepareTyping() { keyboard_.prepareCompose(); }
    // The saver's surfaces are up: a keyboard that comes from now on is new.
    void started() { started_ = true; }

    // Told of the surface the keyboard comes to.
    std::function<void(wl_surface*)> onKeyboardFocus;
    // Told of a press of the left button on a surface, at a point of the
    // screen, with its serial; true when it takes the press (a window's move).
    std::function<bool(wl_surface*, std::uint32_t, int, int)> onPress;
    // The program moved the pointer (SetCursorPos): Wayland lets no client
    // move it, so only the position the platform knows changes.
    void warped(int x, int y);

private:
    static const wl_pointer_listener kPointerListener;
    static const wl_keyboard_listener kKeyboardListener;
    void capabilities(std::uint32_t capabilities);
    void key(std::uint32_t evdev, bool down);
    // The keyboard came to the program's surfaces, with these keys held.
    void entered(wl_surface* surface, wl_array* keys);
    void pointerAt(wl_surface* surface, wl_fixed_t x, wl_fixed_t y, bool entered);
    void moveTo(int x, int y);
    void push(InputEvent event);

    WaylandConnection& connection_;
    int width_;
    int height_;
    Locate locate_;
    WaylandPtr<wl_pointer> pointer_;
    WaylandPtr<wl_keyboard> keyboardDevice_;
    WaylandKeyboard keyboard_;
    WaylandPointerShape shape_;
    std::optional<Placed> under_;  // where the surface the pointer is over lies
    wl_surface* underSurface_ = nullptr;
    bool pointerKnown_ = false;    // the pointer has been over a surface of the program
    bool started_ = false;
    bool newKeyboard_ = false;     // a keymap came while the saver runs, and no key since
    std::set<std::uint32_t> enteredWith_;  // keys pressed by a keyboard's entering, not yet released
    int x_ = 0;
    int y_ = 0;
    std::deque<InputEvent> pending_;
};

}  // namespace display
