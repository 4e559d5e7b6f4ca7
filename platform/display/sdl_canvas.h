// The window the emulated screen is shown in: an SDL window, its renderer
// and a streaming texture of the screen's size that holds what was last
// uploaded.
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

    // Copies those areas of the screen (clipped to both) into the texture.
    void upload(const gdi::Surface& screen, const std::vector<gdi::Rect>& areas);
    // Shows the texture in the window.
    void present();

private:
    SdlCanvas(SdlWindowPtr window, SdlRendererPtr renderer, SdlTexturePtr texture, int width, int height);
    static std::unique_ptr<SdlCanvas> Finish(SdlWindowPtr window, std::string& error);

    SdlWindowPtr window_;
    SdlRendererPtr renderer_;
    SdlTexturePtr texture_;
    int width_;
    int height_;
};

}  // namespace display
