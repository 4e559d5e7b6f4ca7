// What the measuring clients share: a connection to the X display and the
// screen as one shared-memory image (MIT-SHM), so that an upload is one
// request whose pixels the server reads in place.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <vector>

namespace measure {

// The display named by DISPLAY, closed on destruction.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Display* get() const { return display_; }
    ::Window root() const { return DefaultRootWindow(display_); }
    int width() const { return DisplayWidth(display_, DefaultScreen(display_)); }
    int height() const { return DisplayHeight(display_, DefaultScreen(display_)); }
    // The first event code of MIT-SHM, for its completion events.
    int shmEventBase() const { return shmEventBase_; }

private:
    Display* display_;
    int shmEventBase_ = 0;
};

// A 32-bit image of width x height in a shared-memory segment that the server
// has attached; the segment goes when the image does.
class SharedImage {
public:
    SharedImage(const Connection& connection, int width, int height);
    ~SharedImage();
    SharedImage(const SharedImage&) = delete;
    SharedImage& operator=(const SharedImage&) = delete;

    XImage* get() const { return image_; }
    XShmSegmentInfo* segment() { return &segment_; }
    std::uint32_t* row(int y) const { return reinterpret_cast<std::uint32_t*>(image_->data + static_cast<long>(y) * image_->bytes_per_line); }
    int width() const { return image_->width; }
    int height() const { return image_->height; }
    // The part of the screen at (x, y) read into the image, with one round trip.
    void read(::Window from, int x = 0, int y = 0);

private:
    Display* display_;
    XShmSegmentInfo segment_{};
    XImage* image_ = nullptr;
};

// A window over the whole screen that no window manager moves, taking the
// pointer's motion, buttons and keys.
class ScreenWindow {
public:
    explicit ScreenWindow(const Connection& connection);
    ~ScreenWindow();
    ScreenWindow(const ScreenWindow&) = delete;
    ScreenWindow& operator=(const ScreenWindow&) = delete;

    ::Window get() const { return window_; }
    GC gc() const { return gc_; }

private:
    Display* display_;
    ::Window window_;
    GC gc_;
};

// Sends the rectangles of the image to the same place of the window in one
// request (a clipped image copy), asking for a completion event.
void Upload(const Connection& connection, const ScreenWindow& window, SharedImage& image, std::vector<XRectangle>& rectangles);

// The smallest rectangle that holds all of them.
XRectangle Bounds(const std::vector<XRectangle>& rectangles);

}  // namespace measure
