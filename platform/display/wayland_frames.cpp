#ifdef POCKMARK_HAVE_WAYLAND

#include "wayland_frames.h"

#include <wayland-client.h>

namespace display {

const wl_callback_listener WaylandFrames::kFrameListener{
    // done: the compositor is ready for the next frame
    [](void* data, wl_callback*, std::uint32_t) { static_cast<WaylandFrames*>(data)->frame_.reset(); },
};

void WaylandFrames::resize(int width, int height)
{
    if (width == width_ && height == height_ && buffers_[0])
        return;
    width_ = width;
    height_ = height;
    buffers_ = {};
    whole_ = true;
}

void WaylandFrames::damage(const gdi::Rect& area)
{
    gdi::Rect local = area.intersected(gdi::Rect{0, 0, width_, height_});
    if (!local.empty())
        pending_.add(local);
}

bool WaylandFrames::show(const Fill& fill, std::string& error)
{
    if (frame_ || !waiting() || width_ <= 0 || height_ <= 0)
        return true;
    if (!buffers_[0]) {
        for (auto& buffer : buffers_) {
            buffer = ShmBuffer::Make(shm_, width_, height_, width_ * 4, WL_SHM_FORMAT_XRGB8888, error);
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
    wl_surface_attach(surface_, buffer.buffer(), 0, 0);
    if (whole_) {
        fill(buffer, all);
        wl_surface_damage_buffer(surface_, 0, 0, width_, height_);
        other.clear();
        other.add(all);
    } else {
        for (const gdi::Rect& area : stale_[free].rects())
            fill(buffer, area);
        for (const gdi::Rect& area : pending_.rects()) {
            fill(buffer, area);
            wl_surface_damage_buffer(surface_, area.left, area.top, area.width(), area.height());
            other.add(area);
        }
    }
    stale_[free].clear();
    pending_.clear();
    whole_ = false;
    frame_.reset(wl_surface_frame(surface_));
    wl_callback_add_listener(frame_.get(), &kFrameListener, this);
    wl_surface_commit(surface_);
    buffer.attached();
    return true;
}

}  // namespace display

#endif  // POCKMARK_HAVE_WAYLAND
