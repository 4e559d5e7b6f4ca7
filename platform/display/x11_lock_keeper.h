// While the saver holds the keyboard and mouse, no other X client can take
// them back or uncover the desktop: when one unmaps, moves, resizes or
// reparents the saver's window, or puts a window over it, the window comes
// back, mapped, in place and on top, with the input focus and both grabs
// taken again (retried until the X server grants them). When the screen
// changes size (RandR: a new size, a monitor added or removed), the window
// covers the whole new screen; where the saver's picture does not reach, it
// is black.
//
// However much traffic other clients make, the keeper's work stays bounded:
// X events only mark what is to be done, and what came since the last frame
// is done at most once a frame, in one restore, by settle(). The X events it
// looks at come as SDL_SYSWMEVENT, seen by an SDL event filter as SDL reads
// them; the filter drops every one that is not input, so that no backlog of
// them piles up in SDL's queue. When they come faster than a frame's worth
// of them is worth reading (another client maps, unmaps or makes windows in
// a loop), the keeper stops listening to other windows and to exposures for
// a quarter of a second at a time, and meanwhile raises the window and has
// it shown whole each frame: reading the flood would cost more than that.
//
// It works on SDL's own connection, so the grabs stay SDL's and the input
// keeps coming through SDL.
#pragma once

#include <SDL_events.h>
#include <SDL_video.h>

#include <memory>
#include <optional>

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
    // of SDL's own answer to the window being undone are noted.
    void handle(const SDL_Event& event);
    // Does what the events since the last call asked for, unless that was
    // done less than a frame ago. Returns how many milliseconds from now it
    // wants to be called again (a restore held back to the next frame, or a
    // refused grab to ask for again); nothing when nothing waits.
    std::optional<Uint32> settle();
    // Whether it hears of no exposures of the window for now: other clients'
    // traffic flooded the connection, and the window is to be shown whole
    // each frame until it listens again.
    bool deaf() const;

private:
    class Keeper;
    std::unique_ptr<Keeper> keeper_;
};

}  // namespace display
