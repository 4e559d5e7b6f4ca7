// The pointer's shape over the program's surfaces: none where the platform
// hides the cursor (the running saver), else the arrow of the user's cursor
// theme (libwayland-cursor's own where no theme is installed). It is set on
// every enter, as the compositor leaves the shape undefined there, and again
// when the platform shows or hides the cursor.
#pragma once

#include "wayland_handles.h"

#include <wayland-client.h>

#include <cstdint>
#include <memory>

struct wl_cursor_theme;

namespace display {

class WaylandPointerShape {
public:
    WaylandPointerShape(wl_compositor* compositor, wl_shm* shm);
    ~WaylandPointerShape();
    WaylandPointerShape(const WaylandPointerShape&) = delete;
    WaylandPointerShape& operator=(const WaylandPointerShape&) = delete;

    // The pointer entered one of the program's surfaces with this serial.
    void entered(wl_pointer* pointer, std::uint32_t serial);
    void left() { pointer_ = nullptr; }
    // Whether the shape shows at all.
    void show(bool shown);

private:
    void apply();

    wl_shm* shm_;
    WaylandPtr<wl_surface> surface_;
    std::unique_ptr<wl_cursor_theme, void (*)(wl_cursor_theme*)> theme_;
    wl_pointer* pointer_ = nullptr;  // over one of the program's surfaces, since serial_
    std::uint32_t serial_ = 0;
    bool shown_ = false;
};

}  // namespace display
