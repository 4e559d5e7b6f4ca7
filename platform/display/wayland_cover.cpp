/*
 * Gives one output its surface and fills it with the matching part of the saver's screen. The
 * constructor asks for a size with an empty commit; a listener acknowledges the answer and passes
 * it to configured(), which sizes the frames. Until then show() sends nothing, since a buffer
 * attached before the first configure is a protocol error. After that, damage() collects changes,
 * moved from screen to buffer coordinates, and show() has the frames call copy() for the areas to
 * be drawn. Sizes from the compositor are logical; place_ and the buffers are in device pixels.
 */
#ifdef POCKMARK_HAVE_WAYLAND

#include "wayland_cover.h"

#include <algorithm>
#include <cstring>

namespace display {

namespace {

constexpr char kNamespace[] = "pockmark";
constexpr std::uint32_t kAllEdges = ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                    ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;

}  // namespace

const zwlr_layer_surface_v1_listener WaylandCover::kLayerListener{
    // configure: the size the output gives the surface, in logical pixels
    [](void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t width, std::uint32_t height) {
        // The serial must be acknowledged before the commit that answers it, so this comes ahead
        // of anything show() sends at the new size.
        zwlr_layer_surface_v1_ack_configure(layer, serial);
        static_cast<WaylandCover*>(data)->configured(static_cast<int>(width), static_cast<int>(height));
    },
    // closed: the compositor took the surface away
    [](void* data, zwlr_layer_surface_v1*) { static_cast<WaylandCover*>(data)->closed_ = true; },
};

const xdg_toplevel_listener WaylandCover::kToplevelListener{
    // configure: the full-screen size, applied with the surface's configure that follows
    [](void* data, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array*) {
        auto* self = static_cast<WaylandCover*>(data);
        // Held in device pixels until the xdg_surface configure divides by the scale again: 1920
        // at scale 2 is kept as 3840 and handed on as 1920. A 0, where the compositor leaves the
        // size open, stays 0.
        self->width_ = width > 0 ? width * self->scale_ : 0;
        self->height_ = height > 0 ? height * self->scale_ : 0;
    },
    // close: the saver decides when it ends; a close is not one of its ways
    [](void*, xdg_toplevel*) {},
};

const xdg_surface_listener WaylandCover::kXdgSurfaceListener{
    [](void* data, xdg_surface* surface, std::uint32_t serial) {
        xdg_surface_ack_configure(surface, serial);
        auto* self = static_cast<WaylandCover*>(data);
        self->configured(self->width_ / self->scale_, self->height_ / self->scale_);
    },
};

// frames_ is built from surface_.get() and goes before surface_ does, so surface_ must stay
// declared ahead of it. A scale below 1 becomes 1, as the toplevel path divides by it.
WaylandCover::WaylandCover(WaylandConnection& connection, WaylandOutput& output, const gdi::Rect& place, int scale)
    : connection_(connection), output_(output), place_(place), scale_(std::max(scale, 1)),
      surface_(wl_compositor_create_surface(connection.compositor())),
      frames_(connection.shm(), surface_.get())
{
    // The request may only be sent to a surface whose version has it. It makes a 3840-pixel buffer
    // at scale 2 cover 1920 logical pixels.
    if (wl_surface_get_version(surface_.get()) >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION)
        wl_surface_set_buffer_scale(surface_.get(), scale_);
    if (connection.layerShell()) {
        layer_.reset(zwlr_layer_shell_v1_get_layer_surface(connection.layerShell(), surface_.get(), output.output(),
                                                           ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, kNamespace));
        zwlr_layer_surface_v1_add_listener(layer_.get(), &kLayerListener, this);
        zwlr_layer_surface_v1_set_anchor(layer_.get(), kAllEdges);
        // -1 lets the surface reach under panels that reserve space at the edges, rather than be
        // fitted around them.
        zwlr_layer_surface_v1_set_exclusive_zone(layer_.get(), -1);
        zwlr_layer_surface_v1_set_keyboard_interactivity(layer_.get(),
                                                         ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
        // 0 by 0 leaves both sizes to the compositor, which the protocol allows only with opposite
        // edges anchored, as kAllEdges does.
        zwlr_layer_surface_v1_set_size(layer_.get(), 0, 0);
    } else {
        xdgSurface_.reset(xdg_wm_base_get_xdg_surface(connection.wmBase(), surface_.get()));
        xdg_surface_add_listener(xdgSurface_.get(), &kXdgSurfaceListener, this);
        toplevel_.reset(xdg_surface_get_toplevel(xdgSurface_.get()));
        xdg_toplevel_add_listener(toplevel_.get(), &kToplevelListener, this);
        xdg_toplevel_set_title(toplevel_.get(), "Pockmarks");
        xdg_toplevel_set_app_id(toplevel_.get(), kNamespace);
        xdg_toplevel_set_fullscreen(toplevel_.get(), output.output());
    }
    // The first commit, without a buffer, asks the compositor for the surface's size.
    wl_surface_commit(surface_.get());
}

WaylandCover::~WaylandCover()
{
    // A role object goes before the surface it belongs to: the toplevel before its xdg_surface,
    // and both, like the layer surface, before surface_, which is destroyed after this body.
    toplevel_.reset();
    xdgSurface_.reset();
    layer_.reset();
}

// Takes logical pixels. The fallback, place_, is in device pixels already and so is not scaled. A
// repeat of the same size keeps the buffers that exist.
void WaylandCover::configured(int width, int height)
{
    // A size of 0 leaves it to the client: the output's own.
    frames_.resize(width > 0 ? width * scale_ : place_.width(), height > 0 ? height * scale_ : place_.height());
    configured_ = true;
}

void WaylandCover::damage(const gdi::Rect& area) { frames_.damage(area.translated(-place_.left, -place_.top)); }

bool WaylandCover::show(const gdi::Surface& screen, std::string& error)
{
    // Having nothing to draw on is no failure, so the caller goes on.
    if (!configured_ || closed_)
        return true;
    return frames_.show([&](ShmBuffer& buffer, const gdi::Rect& area) { copy(screen, buffer, area); }, error);
}

void WaylandCover::copy(const gdi::Surface& screen, ShmBuffer& buffer, const gdi::Rect& area) const
{
    // The part of the area that lies on the screen is copied; the rest is black.
    gdi::Rect onScreen = area.translated(place_.left, place_.top).intersected(screen.bounds());
    for (int y = area.top; y < area.bottom; ++y) {
        std::uint32_t* row = buffer.row(y) + area.left;
        int screenY = y + place_.top;
        if (onScreen.empty() || screenY < onScreen.top || screenY >= onScreen.bottom) {
            std::memset(row, 0, static_cast<std::size_t>(area.width()) * 4);
            continue;
        }
        // Pixels of the row left of the screen. With place_.left -10 and an area from 0 to 100,
        // the area is -10 to 90 on the screen; cut at 0, that leaves 10 black pixels, then 90
        // copied and none after.
        int before = onScreen.left - place_.left - area.left;
        int inside = onScreen.width();
        std::memset(row, 0, static_cast<std::size_t>(before) * 4);
        // The row pointers count pixels of four bytes, so only the lengths are multiplied by 4.
        std::memcpy(row + before, screen.row(screenY) + onScreen.left, static_cast<std::size_t>(inside) * 4);
        std::memset(row + before + inside, 0, static_cast<std::size_t>(area.width() - before - inside) * 4);
    }
}

}  // namespace display

#endif  // POCKMARK_HAVE_WAYLAND
