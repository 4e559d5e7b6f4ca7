// While the saver holds the keyboard and mouse, no other X client can take
// them back or uncover the desktop: when one unmaps, moves, resizes or
// reparents the saver's window, or puts a window over it, the window comes
// back at once, mapped, in place and on top, with the input focus and both
// grabs taken again (retried until the X server grants them).
//
// It works on SDL's own connection, so the grabs stay SDL's and the input
// keeps coming through SDL; the X events it watches come as SDL_SYSWMEVENT.
#pragma once

#include <SDL_events.h>
#include <SDL_video.h>

#include <memory>

namespace display {

class X11LockKeeper {
public:
    // For a window that SDL shows through X11; for any other it keeps nothing.
    explicit X11LockKeeper(SDL_Window* window);
    ~X11LockKeeper();
    X11LockKeeper(const X11LockKeeper&) = delete;
    X11LockKeeper& operator=(const X11LockKeeper&) = delete;

    // Starts keeping the window and the grabs, or stops and lets the grabs go.
    void hold(bool on);
    // Every event SDL delivers passes here; while holding, the ones that tell
    // of the window being undone are answered.
    void handle(const SDL_Event& event);

private:
    class Keeper;
    std::unique_ptr<Keeper> keeper_;
};

}  // namespace display
