// The real display (POCKMARK_DISPLAY=sdl): one borderless window over every
// monitor that shows the emulated screen, real keyboard and mouse, real time
// and sound through SDL2. Outside the saver (wholeScreen off) each top-level
// window is instead a window of its own on the user's desktop, scaled for the
// screen's density (see sdl_desktop_windows.h).
//
// The screen starts as the desktop: on X11 the root window's pixels, read
// before the window appears; elsewhere the picture POCKMARK_DESKTOP names, or
// the default desktop. Drawing is shown at most at the display's refresh
// rate and paced (see pacing.h) so that a person can follow it.
//
// With XSCREENSAVER_WINDOW set, the screen is drawn into that window
// instead, at its size; xscreensaver then owns the keyboard and mouse, so no
// input is delivered and the input is never grabbed.
//
// A window manager's close of the window comes out of wait() as a
// CloseRequest; while the input is grabbed, the window is kept on top and
// in place against other X clients (see x11_lock_keeper.h).
#pragma once

#include "backend.h"
#include "pacing.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace display {

struct SdlSettings {
    std::string desktopPath;                      // POCKMARK_DESKTOP: the picture where no desktop can be grabbed
    double pace = kDefaultPace;                   // POCKMARK_PACE, screens per second; 0 = no pacing
    std::optional<unsigned long> foreignWindow;   // XSCREENSAVER_WINDOW
    bool grabDesktop = true;                      // POCKMARK_GRAB=0: never the real desktop, only the stand-in
    std::string imageLoader;                      // POCKMARK_GETIMAGE: the picture in XSCREENSAVER_WINDOW comes from it
    // The program covers every monitor with one window (the saver); else each
    // top-level window is an ordinary window of the user's desktop.
    bool wholeScreen = true;
    std::optional<int> scale;                     // POCKMARK_SCALE; else from the display's density
    // Called when the display or the window goes away (the session ends, the
    // X connection breaks, the window is destroyed), after the input grab is
    // released and "pockmark: the display went away" is written to standard
    // error. It is expected to end the program with a nonzero exit code; if
    // it returns, every later wait returns nothing, at its deadline. Without
    // one, the program ends with exit code 1.
    std::function<void()> onLost;
};

// The line written to standard error when the display goes away.
constexpr std::string_view kDisplayLostMessage = "pockmark: the display went away";

// The slowest pace taken: the wipe, some 2.9 screens of drawing, then takes
// under 3 s, and input that comes during it is answered that soon.
constexpr double kSlowestPace = 1.0;

// A pace such as "2", "1.5" or "0"; nothing for text that is not 0 or a
// number of at least kSlowestPace.
std::optional<double> ParsePace(std::string_view text);
// A window id in decimal or with 0x in hexadecimal, not 0; nothing otherwise.
std::optional<unsigned long> ParseWindowId(std::string_view text);

// Reads POCKMARK_PACE, POCKMARK_SCALE, POCKMARK_GRAB, POCKMARK_GETIMAGE and
// XSCREENSAVER_WINDOW into settings; false, with a
// one-line message, when one of them is malformed.
bool SdlSettingsFromEnvironment(SdlSettings& settings, std::string& error);

// The display, or null when none can be opened (or this build has no SDL),
// with the reason as a short phrase for "cannot open a display (reason)".
std::unique_ptr<Backend> OpenSdlBackend(SdlSettings settings, std::string& error);

}  // namespace display
