// The saver's window shown from memory that the program shares with the X
// server (MIT-SHM): the emulated screen is drawn there, and a frame sends
// only which rectangles to copy, without waiting for the server to answer.
//
// The server copies a rectangle only when it reaches the request, so the
// pixels must not change until it has: before they are written, the image
// waits until the server reports the last frame done (an event, read as it
// comes). Usually the report has come by then, and costs no wait.
#pragma once

#include "../gdi/surface.h"
#include "x11_shared_memory.h"

#include <memory>
#include <vector>

namespace display {

class X11ShmImage {
public:
    // An image of width x height pixels of 0x00RRGGBB, rows one after the
    // other, for the X window of SDL's window; null where the server cannot
    // take one (no MIT-SHM, a server on another machine, another pixel
    // layout, not X11). The image is in memory where that is given and large
    // enough (the desktop read into it, say), which is then taken; else in
    // memory of its own.
    static std::unique_ptr<X11ShmImage> ForWindow(void* sdlWindow, int width, int height,
                                                  std::unique_ptr<X11SharedMemory>& memory);
    ~X11ShmImage();
    X11ShmImage(const X11ShmImage&) = delete;
    X11ShmImage& operator=(const X11ShmImage&) = delete;

    gdi::Pixel* pixels() const;
    // Has the server copy these areas (inside the image, none empty) into
    // the window, in one copy held to them by a clip list. Returns at once.
    void show(const std::vector<gdi::Rect>& areas);
    // Returns once the server has copied everything that show() asked for,
    // as its report of the last frame tells.
    void waitUntilTaken();

    struct State;

private:
    explicit X11ShmImage(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace display
