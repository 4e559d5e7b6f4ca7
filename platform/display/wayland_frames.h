// The frames of one surface, drawn in two shared-memory buffers in turn:
// while the compositor holds one, the next frame is drawn in the other, and
// only the rectangles that changed are filled and damaged
// (wl_surface.damage_buffer). A frame is sent once the compositor has asked
// for it (a frame callback); what changes before then waits for it.
#pragma once

#include "../gdi/surface.h"
#include "sdl_damage.h"
#include "wayland_shm.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace display {

class WaylandFrames {
public:
    // Fills an area of the buffer (buffer coordinates) with what it shows.
    using Fill = std::function<void(ShmBuffer& buffer, const gdi::Rect& area)>;

    WaylandFrames(wl_shm* shm, wl_surface* surface) : shm_(shm), surface_(surface) {}
    WaylandFrames(const WaylandFrames&) = delete;
    WaylandFrames& operator=(const WaylandFrames&) = delete;

    // The buffers' size in device pixels: a new size is sent whole.
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    // These pixels of the buffer changed.
    void damage(const gdi::Rect& area);
    // Whether changes wait for a frame.
    bool waiting() const { return whole_ || !pending_.empty(); }
    // Whether the compositor has not yet shown the last frame sent.
    bool outstanding() const { return frame_ != nullptr; }
    // Makes the first `count` buffers, those not yet made, at the size
    // given (else each is made when a frame first needs it); false, with the
    // reason, when they cannot be had.
    bool prepare(std::string& error, std::size_t count = 2);
    // The first frame shows this buffer as it is, when it already holds what
    // the screen shows there (a screen copy) and has the buffers' size and
    // form; false, and the buffer is let go, when it does not fit.
    bool adopt(std::unique_ptr<ShmBuffer> buffer);
    // Sends what changed when the compositor is ready for it; false, with the
    // reason, when no buffer can be had.
    bool show(const Fill& fill, std::string& error);

private:
    static const wl_callback_listener kFrameListener;

    wl_shm* shm_;
    wl_surface* surface_;
    WaylandPtr<wl_callback> frame_;
    std::array<std::unique_ptr<ShmBuffer>, 2> buffers_;
    // What each buffer lacks of what earlier frames showed.
    std::array<DamageList, 2> stale_;
    DamageList pending_;  // changed since the last frame
    int width_ = 0;
    int height_ = 0;
    bool whole_ = true;     // the next frame sends the whole buffer
    bool adopted_ = false;  // the first buffer already holds that frame
};

}  // namespace display
