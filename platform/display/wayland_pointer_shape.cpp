#ifdef POCKMARK_HAVE_WAYLAND

#include "wayland_pointer_shape.h"

#include <wayland-cursor.h>

namespace display {

namespace {

// The size the cursor themes are drawn at, in device pixels.
constexpr int kCursorSize = 24;

}  // namespace

WaylandPointerShape::WaylandPointerShape(wl_compositor* compositor, wl_shm* shm)
    : shm_(shm), surface_(wl_compositor_create_surface(compositor)), theme_(nullptr, wl_cursor_theme_destroy)
{
}

WaylandPointerShape::~WaylandPointerShape() = default;

void WaylandPointerShape::entered(wl_pointer* pointer, std::uint32_t serial)
{
    pointer_ = pointer;
    serial_ = serial;
    apply();
}

void WaylandPointerShape::show(bool shown)
{
    if (shown == shown_)
        return;
    shown_ = shown;
    apply();
}

void WaylandPointerShape::apply()
{
    if (!pointer_)
        return;
    // The theme is loaded the first time an arrow is shown: the saver never needs one.
    if (shown_ && !theme_)
        theme_.reset(wl_cursor_theme_load(nullptr, kCursorSize, shm_));
    wl_cursor* arrow = shown_ && theme_ ? wl_cursor_theme_get_cursor(theme_.get(), "left_ptr") : nullptr;
    if (!arrow || arrow->image_count == 0) {
        wl_pointer_set_cursor(pointer_, serial_, nullptr, 0, 0);
        return;
    }
    wl_cursor_image* image = arrow->images[0];
    wl_surface_attach(surface_.get(), wl_cursor_image_get_buffer(image), 0, 0);
    wl_surface_damage_buffer(surface_.get(), 0, 0, static_cast<int>(image->width), static_cast<int>(image->height));
    wl_surface_commit(surface_.get());
    wl_pointer_set_cursor(pointer_, serial_, surface_.get(), static_cast<int>(image->hotspot_x),
                          static_cast<int>(image->hotspot_y));
}

}  // namespace display

#endif  // POCKMARK_HAVE_WAYLAND
