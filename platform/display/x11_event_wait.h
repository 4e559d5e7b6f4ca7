// Waiting for SDL's X connection without asking it for nothing: each of
// Xlib's and SDL's looks for events reads the socket, and ends with a read
// that finds it empty. So the socket is watched with one poll; what came is
// read once; the server's reports of frames copied (see x11_shm_image.h) are
// taken out there, and SDL reads the connection only when something else came.
// A hole's tick then costs the wake-up, the upload, and the read of its report.
#pragma once

#include <SDL_video.h>

#include <chrono>

namespace display {

class X11EventWait {
public:
    // For a window that SDL shows through X11; for any other, usable() is false.
    explicit X11EventWait(SDL_Window* window);

    bool usable() const { return display_ != nullptr; }

    // Until `until` (time_point::max() for no end), or until the X server
    // sends more than reports of frames copied, which SDL then takes in. True
    // when SDL took something in, false once the time is up. Returns at once,
    // with SDL taking in, when Xlib holds such events already.
    bool until(std::chrono::steady_clock::time_point until);

private:
    // Takes the reports out of Xlib's queue; false at the first other event.
    bool onlyReports();

    void* display_ = nullptr;  // SDL's Display, which SDL closes
    int socket_ = -1;
    int report_ = -1;  // the event type of those reports, -1 without shared memory
};

}  // namespace display
