// One output's surface of the running saver: an overlay-layer surface over
// the whole output that takes the keyboard (zwlr_layer_shell_v1), else a
// full-screen xdg_toplevel on that output. It shows its part of the saver's
// screen, pixel for pixel (see wayland_frames.h).
#pragma once

#include "../gdi/surface.h"
#include "wayland_connection.h"
#include "wayland_frames.h"

#include <string>

namespace display {

class WaylandCover {
public:
    // Covers output, which shows the screen's pixels in place (its part of
    // the screen, in device pixels; see wayland_layout.h).
    WaylandCover(WaylandConnection& connection, WaylandOutput& output, const gdi::Rect& place, int scale);
    ~WaylandCover();
    WaylandCover(const WaylandCover&) = delete;
    WaylandCover& operator=(const WaylandCover&) = delete;

    const WaylandOutput& output() const { return output_; }
    wl_surface* surface() const { return surface_.get(); }
    const gdi::Rect& place() const { return place_; }
    int scale() const { return scale_; }
    // The compositor took the surface away (the output went, or the shell closed it).
    bool closed() const { return closed_; }

    // These pixels of the screen changed (screen coordinates).
    void damage(const gdi::Rect& area);
    // Whether changes are waiting for a frame.
    bool waiting() const { return !configured_ || frames_.waiting(); }
    // Whether the compositor has not yet shown the last frame sent.
    bool frameOutstanding() const { return frames_.outstanding(); }
    // Makes the first `count` buffers once the surface has its size, ahead
    // of the frames that need them; false on a failure that ends the display
    // (no memory).
    bool prepare(std::string& error, std::size_t count)
    {
        return !configured_ || closed_ || frames_.prepare(error, count);
    }
    // The first frame shows this copy of the output as it is, where it fits (see WaylandFrames::adopt).
    void adopt(std::unique_ptr<ShmBuffer> copy)
    {
        if (configured_ && !closed_)
            frames_.adopt(std::move(copy));
    }
    // Sends what changed, when the compositor is ready for a frame; false on
    // a failure that ends the display (no memory).
    bool show(const gdi::Surface& screen, std::string& error);

private:
    static const zwlr_layer_surface_v1_listener kLayerListener;
    static const xdg_surface_listener kXdgSurfaceListener;
    static const xdg_toplevel_listener kToplevelListener;
    void configured(int width, int height);
    // Copies the screen's pixels in area (buffer coordinates) into buffer.
    void copy(const gdi::Surface& screen, ShmBuffer& buffer, const gdi::Rect& area) const;

    WaylandConnection& connection_;
    WaylandOutput& output_;
    gdi::Rect place_;
    int scale_;
    WaylandPtr<wl_surface> surface_;
    WaylandPtr<zwlr_layer_surface_v1> layer_;
    WaylandPtr<xdg_surface> xdgSurface_;
    WaylandPtr<xdg_toplevel> toplevel_;
    WaylandFrames frames_;
    int width_ = 0;  // the full-screen size a toplevel is given, in device pixels
    int height_ = 0;
    bool configured_ = false;
    bool closed_ = false;
};

}  // namespace display
