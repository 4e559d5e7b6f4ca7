// Top-level windows as windows of their own on a Wayland desktop, for
// configuration outside the saver: each shown top-level window is an
// xdg_toplevel of the window's own size (fixed, so that tiling compositors
// float it), an owned dialog the child of its owner's (set_parent), with the
// window's title. Every pixel of the emulated screen is a square of `scale`
// device pixels; the compositor places, stacks and focuses the windows, and a
// press on a caption is its interactive move.
#pragma once

#include "backend.h"
#include "wayland_connection.h"
#include "wayland_frames.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace display {

class WaylandWindows {
public:
    // Windows of `scale` device pixels a pixel, on outputs of `outputScale`.
    WaylandWindows(WaylandConnection& connection, int scale, int outputScale);
    ~WaylandWindows();
    WaylandWindows(const WaylandWindows&) = delete;
    WaylandWindows& operator=(const WaylandWindows&) = delete;

    // Makes, retitles, resizes and destroys windows to match the shown top-level windows.
    void arrange(const std::vector<TopLevelWindow>& fromTop);
    // These pixels of the screen changed.
    void damage(const gdi::Rect& area);
    bool waiting() const;
    bool outstanding() const;
    // Sends each window's changes that the compositor is ready for.
    bool show(const gdi::Surface& screen, std::string& error);
    // Activations and closes the compositor asked for.
    std::optional<InputEvent> next();
    bool pending() const { return !events_.empty(); }

    // Where a window's surface lies on the screen, and how many of its pixels a surface-local unit is.
    struct Placed {
        gdi::Rect place;
        double factor = 1;
    };
    std::optional<Placed> locate(wl_surface* surface) const;
    // The keyboard came to a window: it is the active one.
    void focused(wl_surface* surface);
    // The left button went down at (x, y) of the screen on a window: on its
    // caption, the compositor moves the window, and the press is taken (true).
    bool pressed(wl_surface* surface, std::uint32_t serial, int x, int y);

    // One window shown (its listeners reach it).
    struct Shown;

private:
    Shown* find(HWND handle) const;
    Shown* find(wl_surface* surface) const;
    std::unique_ptr<Shown> make(const TopLevelWindow& window);
    void size(Shown& shown);

    WaylandConnection& connection_;
    int scale_;
    int bufferScale_;  // the surfaces' buffer scale: the output's where the pixels divide by it
    std::vector<std::unique_ptr<Shown>> shown_;  // topmost first, as last arranged
    std::deque<InputEvent> events_;
};

}  // namespace display
