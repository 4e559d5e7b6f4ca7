#ifdef POCKMARK_HAVE_SDL

#include "sdl_canvas.h"

#include <array>

namespace display {

SdlCanvas::SdlCanvas(SdlWindowPtr window, SdlRendererPtr renderer, SdlTexturePtr texture, int width, int height)
    : window_(std::move(window)), renderer_(std::move(renderer)), texture_(std::move(texture)), width_(width),
      height_(height)
{
}

std::unique_ptr<SdlCanvas> SdlCanvas::Cover(const gdi::Rect& area, std::string& error)
{
    Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
    // One monitor: ask for full screen too, which window managers honour best.
    if (SDL_GetNumVideoDisplays() == 1)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SdlWindowPtr window(SDL_CreateWindow("Pockmark", area.left, area.top, area.width(), area.height(), flags));
    if (!window) {
        error = "cannot make the saver's window: " + SdlError();
        return nullptr;
    }
    return Finish(std::move(window), error);
}

std::unique_ptr<SdlCanvas> SdlCanvas::Adopt(unsigned long windowId, std::string& error)
{
    SdlWindowPtr window(SDL_CreateWindowFrom(reinterpret_cast<const void*>(windowId)));
    if (!window) {
        error = "cannot draw into the window " + std::to_string(windowId) + ": " + SdlError();
        return nullptr;
    }
    return Finish(std::move(window), error);
}

std::unique_ptr<SdlCanvas> SdlCanvas::Finish(SdlWindowPtr window, std::string& error)
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window.get(), &width, &height);
    if (width < 1 || height < 1) {
        error = "the saver's window has no size";
        return nullptr;
    }
    // SDL's best renderer first; the software one when the best cannot hold a
    // texture as large as the screen.
    for (Uint32 flags : std::array<Uint32, 2>{0, SDL_RENDERER_SOFTWARE}) {
        SdlRendererPtr renderer(SDL_CreateRenderer(window.get(), -1, flags));
        if (!renderer)
            continue;
        SdlTexturePtr texture(
            SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height));
        if (texture)
            return std::unique_ptr<SdlCanvas>(
                new SdlCanvas(std::move(window), std::move(renderer), std::move(texture), width, height));
    }
    error = "cannot draw in the saver's window: " + SdlError();
    return nullptr;
}

int SdlCanvas::refreshHz() const
{
    SDL_DisplayMode mode{};
    int index = SDL_GetWindowDisplayIndex(window_.get());
    if (index < 0 || SDL_GetDesktopDisplayMode(index, &mode) != 0)
        return 0;
    return mode.refresh_rate;
}

void SdlCanvas::upload(const gdi::Surface& screen, const std::vector<gdi::Rect>& areas)
{
    gdi::Rect both = screen.bounds().intersected(gdi::Rect{0, 0, width_, height_});
    int pitch = screen.width() * static_cast<int>(sizeof(gdi::Pixel));
    for (const gdi::Rect& area : areas) {
        gdi::Rect r = area.intersected(both);
        if (r.empty())
            continue;
        SDL_Rect target{r.left, r.top, r.width(), r.height()};
        SDL_UpdateTexture(texture_.get(), &target, screen.row(r.top) + r.left, pitch);
    }
}

void SdlCanvas::present()
{
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
    SDL_RenderPresent(renderer_.get());
}

}  // namespace display

#endif  // POCKMARK_HAVE_SDL
