// Owners for what SDL hands out: a started subsystem and windows, each
// released once by its owner.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace display {

// One start of SDL subsystems (SDL counts them), stopped again on destruction.
class SdlSubsystem {
public:
    SdlSubsystem() = default;
    // Starts the subsystems in flags; check started(), and SDL_GetError() if not.
    explicit SdlSubsystem(Uint32 flags) : flags_(SDL_InitSubSystem(flags) == 0 ? flags : 0) {}
    ~SdlSubsystem()
    {
        if (flags_)
            SDL_QuitSubSystem(flags_);
    }
    SdlSubsystem(SdlSubsystem&& other) noexcept : flags_(other.flags_) { other.flags_ = 0; }
    SdlSubsystem& operator=(SdlSubsystem&& other) noexcept
    {
        std::swap(flags_, other.flags_);
        return *this;
    }
    SdlSubsystem(const SdlSubsystem&) = delete;
    SdlSubsystem& operator=(const SdlSubsystem&) = delete;

    bool started() const { return flags_ != 0; }

private:
    Uint32 flags_ = 0;
};

template <auto Destroy>
struct SdlDestroy {
    template <class T>
    void operator()(T* object) const
    {
        Destroy(object);
    }
};

// Destroys a window; on X11 it first notes the window as going (see
// NoteX11WindowGoing in x11_connection.h).
struct SdlWindowDestroy {
    void operator()(SDL_Window* window) const;
};

using SdlWindowPtr = std::unique_ptr<SDL_Window, SdlWindowDestroy>;

// SDL's last error as one line.
inline std::string SdlError()
{
    const char* text = SDL_GetError();
    return text && *text ? text : "no reason given";
}

}  // namespace display
