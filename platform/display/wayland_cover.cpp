#ifdef POCKMARK_HAVE_WAYLAND

#include "wayland_cover.h"

#include <algorithm>
#include <climits>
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

const wl_callback_listener WaylandCover::kFrameListener{
    // done: the compositor is ready for the next frame
    [](void* data, wl_callback*, std::uint32_t) { static_cast<WaylandCover*>(data)->frame_.reset(); },
};

WaylandCover::WaylandCover(WaylandConnection& connection, WaylandOutput& output, const gdi::Rect& place, int scale)
    : connection_(connection), output_(output), place_(place), scale_(std::max(scale, 1)),
      surface_(wl_compositor_create_surface(connection.compositor()))
{
    if (wl_surface_get_version(surface_.get()) >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION)
        wl_surface_set_buffer_scale(surface_.get(), scale_);
    if (connection.layerShell()) {
        layer_.reset(zwlr_layer_shell_v1_get_layer_surface(connection.layerShell(), surface_.get(), output.output(),
                                                           ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, kNamespace));
        zwlr_layer_surface_v1_add_listener(layer_.get(), &kLayerListener, this);
        zwlr_layer_surface_v1_set_anchor(layer_.get(), kAllEdges);
        zwlr_layer_surface_v1_set_exclusive_zone(layer_.get(), -1);
        zwlr_layer_surface_v1_set_keyboard_interactivity(layer_.get(),
                                                         ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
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
    frame_.reset();
    toplevel_.reset();
    xdgSurface_.reset();
    layer_.reset();
    surface_.reset();
    buffers_ = {};
}

void WaylandCover::configured(int width, int height)
{
    // A size of 0 leaves it to the client: the output's own.
    int deviceWidth = width > 0 ? width * scale_ : place_.width();
    int deviceHeight = height > 0 ? height * scale_ : place_.height();
    configured_ = true;
    if (deviceWidth == width_ && deviceHeight == height_ && buffers_[0])
        return;
    width_ = deviceWidth;
    height_ = deviceHeight;
    buffers_ = {};
    whole_ = true;
}

void WaylandCover::damage(const gdi::Rect& area)
{
    gdi::Rect local = area.translated(-place_.left, -place_.top).intersected(gdi::Rect{0, 0, width_, height_});
    if (!local.empty())
        pending_.add(local);
}

bool WaylandCover::show(const gdi::Surface& screen, std::string& error)
{
    if (!configured_ || frame_ || closed_ || (!whole_ && pending_.empty()))
        return true;
    if (!buffers_[0]) {
        for (auto& buffer : buffers_) {
            buffer = ShmBuffer::Make(connection_.shm(), width_, height_, width_ * 4, WL_SHM_FORMAT_XRGB8888, error);
            if (!buffer)
                return false;
        }
        whole_ = true;
    }
    // Both buffers held: the frame waits for one to come back.
    std::size_t free = !buffers_[0]->busy() ? 0 : !buffers_[1]->busy() ? 1 : buffers_.size();
    if (free == buffers_.size())
        return true;
    ShmBuffer& buffer = *buffers_[free];
    DamageList& other = stale_[1 - free];
    gdi::Rect all{0, 0, width_, height_};
    wl_surface_attach(surface_.get(), buffer.buffer(), 0, 0);
    if (whole_) {
        copy(screen, buffer, all);
        wl_surface_damage_buffer(surface_.get(), 0, 0, width_, height_);
        other.clear();
        other.add(all);
    } else {
        for (const gdi::Rect& area : stale_[free].rects())
            copy(screen, buffer, area);
        for (const gdi::Rect& area : pending_.rects()) {
            copy(screen, buffer, area);
            wl_surface_damage_buffer(surface_.get(), area.left, area.top, area.width(), area.height());
            other.add(area);
        }
    }
    stale_[free].clear();
    pending_.clear();
    whole_ = false;
    frame_.reset(wl_surface_frame(surface_.get()));
    wl_callback_add_listener(frame_.get(), &kFrameListener, this);
    wl_surface_commit(surface_.get());
    buffer.attached();
    return true;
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
        int before = onScreen.left - place_.left - area.left;
        int inside = onScreen.width();
        std::memset(row, 0, static_cast<std::size_t>(before) * 4);
        std::memcpy(row + before, screen.row(screenY) + onScreen.left, static_cast<std::size_t>(inside) * 4);
        std::memset(row + before + inside, 0, static_cast<std::size_t>(area.width() - before - inside) * 4);
    }
}

}  // namespace display

#endif  // POCKMARK_HAVE_WAYLAND
