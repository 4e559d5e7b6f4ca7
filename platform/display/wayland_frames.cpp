/*
 * Keeps two buffers of one surface up to date while redrawing as little as it can. damage()
 * gathers rectangles in pending_; show() picks a buffer the compositor does not hold, fills what
 * that buffer missed and what is new, and commits it with a request for the next frame callback.
 * Until that callback clears frame_, further calls to show() send nothing. Each new rectangle is
 * also noted in stale_ for the other buffer, which catches up on its own turn.
 */
#ifdef POCKMARK_HAVE_WAYLAND

#include "wayland_frames.h"

#include <wayland-client.h>

#include <algorithm>
#include <utility>

namespace display {

const wl_callback_listener WaylandFrames::kFrameListener{
    // done: the compositor is ready for the next frame
    [](void* data, wl_callback*, std::uint32_t) { static_cast<WaylandFrames*>(data)->frame_.reset(); },
};

void WaylandFrames::resize(int width, int height)
{
    // Without a first buffer nothing has been drawn at this size, so the state is set up afresh
    // even when the numbers match.
    if (width == width_ && height == height_ && buffers_[0])
        return;
    width_ = width;
    height_ = height;
    buffers_ = {};
    whole_ = true;
    adopted_ = false;
}

void WaylandFrames::damage(const gdi::Rect& area)
{
    // Before the first resize() the bounds are empty and the area is dropped; nothing is lost, as
    // whole_ makes the first frame complete.
    gdi::Rect local = area.intersected(gdi::Rect{0, 0, width_, height_});
    if (!local.empty())
        pending_.add(local);
}

bool WaylandFrames::prepare(std::string& error, std::size_t count)
{
    if (width_ <= 0 || height_ <= 0)
        return true;
    for (std::size_t i = 0; i < std::min(count, buffers_.size()); ++i)
        if (!buffers_[i] && !(buffers_[i] = ShmBuffer::Make(shm_, width_, height_, width_ * 4, WL_SHM_FORMAT_XRGB8888,
                                                            error, true)))
            return false;
    return true;
}

bool WaylandFrames::adopt(std::unique_ptr<ShmBuffer> buffer)
{
    // Only an empty first slot takes the copy, so a frame already drawn is not replaced.
    if (buffers_[0] || !buffer || buffer->width() != width_ || buffer->height() != height_ ||
        buffer->stride() != width_ * 4)
        return false;
    buffers_[0] = std::move(buffer);
    adopted_ = true;
    return true;
}

bool WaylandFrames::show(const Fill& fill, std::string& error)
{
    if (frame_ || !waiting() || width_ <= 0 || height_ <= 0)
        return true;
    // A buffer that the compositor does not hold, made when first needed;
    // while it holds both, the frame waits for one to come back.
    auto free = std::find_if(buffers_.begin(), buffers_.end(), [](const auto& buffer) { return !buffer || !buffer->busy(); });
    if (free == buffers_.end())
        return true;
    // Buffers are made in order, so index + 1 is enough: the second is made here only while the
    // first is busy.
    if (!prepare(error, static_cast<std::size_t>(free - buffers_.begin()) + 1))
        return false;
    std::size_t index = static_cast<std::size_t>(free - buffers_.begin());
    ShmBuffer& buffer = *buffers_[index];
    DamageList& other = stale_[1 - index];
    gdi::Rect all{0, 0, width_, height_};
    // Attaching takes effect with the commit, so the buffer can still be filled below.
    wl_surface_attach(surface_, buffer.buffer(), 0, 0);
    if (whole_) {
        // An adopted buffer already shows the screen.
        if (!std::exchange(adopted_, false))
            fill(buffer, all);
        wl_surface_damage_buffer(surface_, 0, 0, width_, height_);
        other.clear();
        other.add(all);
    } else {
        // Filled but not damaged: the earlier frames that changed these areas have damaged them
        // already.
        for (const gdi::Rect& area : stale_[index].rects())
            fill(buffer, area);
        for (const gdi::Rect& area : pending_.rects()) {
            fill(buffer, area);
            wl_surface_damage_buffer(surface_, area.left, area.top, area.width(), area.height());
            other.add(area);
        }
    }
    stale_[index].clear();
    pending_.clear();
    whole_ = false;
    // The callback belongs to the commit that follows it, so it has to be requested first.
    frame_.reset(wl_surface_frame(surface_));
    wl_callback_add_listener(frame_.get(), &kFrameListener, this);
    wl_surface_commit(surface_);
    buffer.attached();
    return true;
}

}  // namespace display

#endif  // POCKMARK_HAVE_WAYLAND
