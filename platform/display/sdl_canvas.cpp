#ifdef POCKMARK_HAVE_SDL

#include "sdl_canvas.h"

#include "x11_sdl_window.h"

#include <cstddef>

namespace display {

SdlCanvas::SdlCanvas(SdlWindowPtr window, std::unique_ptr<X11ShmImage> image, int width, int height)
    : image_(std::move(image)), window_(std::move(window)), width_(width), height_(height)
{
}

std::unique_ptr<SdlCanvas> SdlCanvas::Cover(const gdi::Rect& area, std::unique_ptr<X11SharedMemory>& memory,
                                            std::string& error)
{
    // Made hidden, so that the pointer is hidden on it before it shows.
    Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_HIDDEN;
    // On X11 the window is override-redirect, as a screen saver's is: no
    // window manager moves it, frames it or keeps panels above it, and it is
    // shown at once, without the wait of asking a window manager for full
    // screen (SDL waits up to 100 ms for that when it comes in, and again
    // when the window goes).
    SDL_SetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT, "1");
    // Hidden for SDL too, which would otherwise show its arrow when the pointer first enters.
    SDL_ShowCursor(SDL_DISABLE);
    SdlWindowPtr window(SDL_CreateWindow("Pockmark", area.left, area.top, area.width(), area.height(), flags));
    if (!window) {
        error = "cannot make the saver's window: " + SdlError();
        return nullptr;
    }
    HideX11Pointer(window.get());
    SDL_ShowWindow(window.get());
    return Finish(std::move(window), memory, error);
}

std::unique_ptr<SdlCanvas> SdlCanvas::Adopt(unsigned long windowId, std::string& error)
{
    SdlWindowPtr window(SDL_CreateWindowFrom(reinterpret_cast<const void*>(windowId)));
    if (!window) {
        error = "cannot draw into the window " + std::to_string(windowId) + ": " + SdlError();
        return nullptr;
    }
    std::unique_ptr<X11SharedMemory> none;
    return Finish(std::move(window), none, error);
}

std::unique_ptr<SdlCanvas> SdlCanvas::Finish(SdlWindowPtr window, std::unique_ptr<X11SharedMemory>& memory,
                                             std::string& error)
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window.get(), &width, &height);
    if (width < 1 || height < 1) {
        error = "the saver's window has no size";
        return nullptr;
    }
    std::unique_ptr<X11ShmImage> image = X11ShmImage::ForWindow(window.get(), width, height, memory);
    if (!image) {
        // The display's own framebuffer, not one emulated through a GPU
        // renderer, which would redraw the whole screen each frame.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!SDL_GetWindowSurface(window.get())) {
            error = "cannot draw in the saver's window: " + SdlError();
            return nullptr;
        }
    }
    return std::unique_ptr<SdlCanvas>(new SdlCanvas(std::move(window), std::move(image), width, height));
}

int SdlCanvas::refreshHz() const
{
    SDL_DisplayMode mode{};
    int index = SDL_GetWindowDisplayIndex(window_.get());
    if (index < 0 || SDL_GetDesktopDisplayMode(index, &mode) != 0)
        return 0;
    return mode.refresh_rate;
}

gdi::Pixel* SdlCanvas::framebuffer()
{
    if (image_)
        return image_->pixels();
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (!surface || surface->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(surface) ||
        surface->w != width_ || surface->h != height_ || surface->pitch != width_ * static_cast<int>(sizeof(gdi::Pixel)))
        return nullptr;
    shown_ = surface;
    return static_cast<gdi::Pixel*>(surface->pixels);
}

void SdlCanvas::upload(const gdi::Surface& screen, const std::vector<gdi::Rect>& areas)
{
    // Drawn in place (always, in shared memory): only which areas to show.
    if (image_ || (shown_ && screen.data() == shown_->pixels)) {
        gdi::Rect both = screen.bounds();
        for (const gdi::Rect& area : areas)
            if (gdi::Rect r = area.intersected(both); !r.empty())
                pending_.push_back(r);
        return;
    }
    uploadToSurface(screen, areas);
}

void SdlCanvas::uploadToSurface(const gdi::Surface& screen, const std::vector<gdi::Rect>& areas)
{
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (!surface)
        return;
    std::vector<gdi::Rect> whole{screen.bounds()};
    // A new window surface (the window changed size) starts empty: it takes the whole screen.
    const std::vector<gdi::Rect>& copied = surface == shown_ ? areas : whole;
    shown_ = surface;
    gdi::Rect both = screen.bounds().intersected(gdi::Rect{0, 0, surface->w, surface->h});
    int pitch = screen.width() * static_cast<int>(sizeof(gdi::Pixel));
    bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    for (const gdi::Rect& area : copied) {
        gdi::Rect r = area.intersected(both);
        if (r.empty())
            continue;
        auto* target = static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(r.top) * surface->pitch +
                       static_cast<std::ptrdiff_t>(r.left) * surface->format->BytesPerPixel;
        SDL_ConvertPixels(r.width(), r.height(), SDL_PIXELFORMAT_RGB888, screen.row(r.top) + r.left, pitch,
                          surface->format->format, target, surface->pitch);
        pending_.push_back(r);
    }
    if (locked)
        SDL_UnlockSurface(surface);
}

bool SdlCanvas::present(bool whole)
{
    if (image_) {
        image_->show(whole ? std::vector<gdi::Rect>{gdi::Rect{0, 0, width_, height_}} : pending_);
        pending_.clear();
        return true;
    }
    return presentSurface(whole);
}

bool SdlCanvas::presentSurface(bool whole)
{
    int shown = 0;
    if (whole) {
        shown = SDL_UpdateWindowSurface(window_.get());
    } else if (!pending_.empty()) {
        std::vector<SDL_Rect> rects;
        rects.reserve(pending_.size());
        for (const gdi::Rect& r : pending_)
            rects.push_back(SDL_Rect{r.left, r.top, r.width(), r.height()});
        shown = SDL_UpdateWindowSurfaceRects(window_.get(), rects.data(), static_cast<int>(rects.size()));
    }
    pending_.clear();
    return shown == 0;
}

}  // namespace display

#endif  // POCKMARK_HAVE_SDL
