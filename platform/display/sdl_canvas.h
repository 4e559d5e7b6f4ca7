// The window the emulated screen is shown in: an SDL window, and the memory
// that the display shows it from. On X11 that is memory shared with the
// server (see x11_shm_image.h), where the screen is drawn directly
// (framebuffer()); elsewhere SDL's window surface, drawn in directly where
// its pixels are laid out as the screen's, else holding what was last
// uploaded, with only the changed rectangles converted into it. Only they
// are sent to the display.
#pragma once

#include "../gdi/surface.h"
#include "sdl_handles.h"
#include "x11_shm_image.h"

#include <memory>
#include <string>
#include <vector>

namespace display {

class SdlCanvas {
public:
    // A borderless window over area of the desktop (screen coordinates),
    // above the others. Shown from memory (the desktop read into it, say)
    // where that suits the window, and then taken; else left where it is.
    static std::unique_ptr<SdlCanvas> Cover(const gdi::Rect& area, std::unique_ptr<X11SharedMemory>& memory,
                                            std::string& error);
    // The existing native window with that id (xscreensaver's), at its size.
    static std::unique_ptr<SdlCanvas> Adopt(unsigned long windowId, std::string& error);

    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Window* window() const { return window_.get(); }
    // The display's refresh rate, 0 when it does not say.
    int refreshHz() const;

    // The pixels that the display shows from, when they are width() x
    // height() pixels of 0x00RRGGBB with rows one after the other, so that the
    // screen can be drawn there; null otherwise.
    gdi::Pixel* framebuffer();

    // Copies those areas of the screen (clipped to both) into the window
    // surface, unless the screen is the framebuffer. With shared memory it
    // always is: the screen is to be drawn there.
    void upload(const gdi::Surface& screen, const std::vector<gdi::Rect>& areas);
    // Shows what was uploaded since the last time; everything when whole is
    // set (the window lost its contents). False when SDL's window surface is
    // no longer valid (the window changed size): a framebuffer given out
    // stays readable until framebuffer() or upload() is called again.
    bool present(bool whole);
    // Whether the display copies frames from memory it shares with the
    // program, where each rectangle shown costs it more than its pixels.
    bool sharedWithDisplay() const { return image_ != nullptr; }
    // The framebuffer is about to be written: the display has first taken what it was last shown.
    void willChange()
    {
        if (image_)
            image_->waitUntilTaken();
    }

private:
    SdlCanvas(SdlWindowPtr window, std::unique_ptr<X11ShmImage> image, int width, int height);
    static std::unique_ptr<SdlCanvas> Finish(SdlWindowPtr window, std::unique_ptr<X11SharedMemory>& memory,
                                             std::string& error);
    void uploadToSurface(const gdi::Surface& screen, const std::vector<gdi::Rect>& areas);
    bool presentSurface(bool whole);

    // Declared first so that the window leaves the screen before its
    // memory is given back, which takes a few milliseconds.
    std::unique_ptr<X11ShmImage> image_;  // null: SDL's window surface instead
    SdlWindowPtr window_;
    int width_;
    int height_;
    SDL_Surface* shown_ = nullptr;  // the window surface the pixels went into; SDL owns it
    std::vector<gdi::Rect> pending_;
};

}  // namespace display
