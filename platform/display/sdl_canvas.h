// The window the emulated screen is shown in: an SDL window and its window
// surface (on X11 shared memory that the server shows from). Where that
// surface's pixels are laid out as the screen's, the screen is drawn in it
// directly (framebuffer()); otherwise it holds what was last uploaded, and
// only the changed rectangles are converted into it. Only they are sent to
// the display.
#pragma once

#include "../gdi/surface.h"
#include "sdl_handles.h"

#include <memory>
#include <string>
#include <vector>

namespace display {

class SdlCanvas {
public:
    // A borderless window over area of the desktop (screen coordinates),
    // above the others.
    static std::unique_ptr<SdlCanvas> Cover(const gdi::Rect& area, std::string& error);
    // The existing native window with that id (xscreensaver's), at its size.
    static std::unique_ptr<SdlCanvas> Adopt(unsigned long windowId, std::string& error);

    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Window* window() const { return window_.get(); }
    // The display's refresh rate, 0 when it does not say.
    int refreshHz() const;

    // The window surface's pixels when they are width() x height() pixels of
    // 0x00RRGGBB with rows one after the other, so that the screen can be
    // drawn there; null otherwise.
    gdi::Pixel* framebuffer();

    // Copies those areas of the screen (clipped to both) into the window
    // surface, unless the screen is that surface's framebuffer.
    void upload(const gdi::Surface& screen, const std::vector<gdi::Rect>& areas);
    // Shows what was uploaded since the last time; everything when whole is
    // set (the window lost its contents). False when the window surface is no
    // longer valid (the window changed size): a framebuffer given out stays
    // readable until framebuffer() or upload() is called again.
    bool present(bool whole);

private:
    SdlCanvas(SdlWindowPtr window, int width, int height);
    static std::unique_ptr<SdlCanvas> Finish(SdlWindowPtr window, std::string& error);

    SdlWindowPtr window_;
    int width_;
    int height_;
    SDL_Surface* shown_ = nullptr;  // the window surface the pixels went into; SDL owns it
    std::vector<SDL_Rect> pending_;
};

}  // namespace display
