// Top-level windows as windows of their own on the user's desktop, for
// configuration outside the saver: each shows its part of the emulated
// screen, every pixel as a square of scale x scale real pixels. The window
// manager frames none of them (the Windows frame is drawn inside), but moves,
// stacks and focuses them; a drag on a caption is its move.
//
// The emulated screen is the desktop's area divided by the scale; a window at
// (x, y) on it stands at area's top left + scale * (x, y) on the desktop.
#pragma once

#include "backend.h"
#include "sdl_handles.h"

#include <SDL.h>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace display {

class SdlDesktopWindows {
public:
    SdlDesktopWindows(const gdi::Rect& area, int scale) : area_(area), scale_(scale) {}

    int scale() const { return scale_; }

    // Makes, moves, retitles and destroys windows to match the shown
    // top-level windows, and asks the window manager to focus the active one
    // when the program activated it. True when a new window needs the screen shown.
    bool arrange(const std::vector<TopLevelWindow>& fromTop, HWND active);
    // Shows the changed areas of the screen in the windows they fall in;
    // everything in windows that lost their contents or are new.
    void show(const gdi::Surface& screen, const std::vector<gdi::Rect>& changed);

    // A window event: exposures are noted; focus, moves and closes come out
    // of next() as input events.
    void handle(const SDL_WindowEvent& event);
    std::optional<InputEvent> next();
    bool needsShowing() const;

    // Follows the left button: a press on a caption that then drags further
    // than a click hands the window's move to the window manager.
    void pointer(const SDL_Event& event);

    // The window manager moves the window with the arrow keys.
    void moveFromKeyboard(HWND handle);

    // A point of an SDL window as a point of the screen; nothing for a window not shown here.
    std::optional<POINT> toScreen(Uint32 windowId, int x, int y) const;
    // A point of the screen on the desktop.
    POINT toDesktop(int x, int y) const
    {
        return POINT{static_cast<std::int16_t>(area_.left + x * scale_), static_cast<std::int16_t>(area_.top + y * scale_)};
    }
    // Any window shown, for what needs one (the bell); null when none is.
    SDL_Window* any() const { return shown_.empty() ? nullptr : shown_.front()->native.get(); }

private:
    struct Shown {
        TopLevelWindow window;
        SdlWindowPtr native;
        POINT placed{};  // where this program last put the window on the desktop
        bool whole = true;  // to be shown whole: new, resized or exposed
    };

    Shown* find(HWND handle) const;
    Shown* findNative(Uint32 windowId) const;
    std::unique_ptr<Shown> make(const TopLevelWindow& window);
    void place(Shown& shown);
    void focus(Shown& shown);

    gdi::Rect area_;
    int scale_;
    std::vector<std::unique_ptr<Shown>> shown_;  // topmost first, as last arranged
    std::deque<InputEvent> events_;
    HWND focused_ = 0;  // the window the window manager last said has the keyboard focus
    HWND asked_ = 0;    // the window last asked for, until the window manager answers
    std::chrono::steady_clock::time_point askedAt_{};
    bool focusChanged_ = false;  // since the last focus asked for
    HWND arrangedActive_ = 0;    // the active window of the last arrangement
    struct CaptionPress {
        Uint32 windowId;
        int x;  // in the window
        int y;
        int rootX;  // on the screen
        int rootY;
    };
    std::optional<CaptionPress> captionPress_;  // the left button went down on a caption and is still down
};

}  // namespace display
