// The platform as one piece: started from the environment by the program's
// start-up code, or directly by tests with options of their own.
#pragma once

#include "display/backend.h"
#include "display/headless.h"
#include "kernel/module.h"

#include <cstddef>
#include <functional>
#include <string>

namespace platform {

struct Options {
    std::string display = "sdl";  // POCKMARK_DISPLAY: "wayland", "x11" (or "sdl") or "headless:WxH"
    bool displayGiven = false;    // POCKMARK_DISPLAY was set: no Wayland unless it says so
    DWORD ticks = 0;              // POCKMARK_TICKS: GetTickCount at start-up
    std::string tracePath;        // POCKMARK_TRACE
    std::string inputPath;        // POCKMARK_INPUT
    std::string shotDir;          // POCKMARK_SHOT
    DWORD limitMs = display::kDefaultLimitMs;  // POCKMARK_LIMIT_MS
    std::string desktopPath;      // POCKMARK_DESKTOP
    std::string inputScript;      // a script given as text (tests); used when inputPath is empty
    // The program covers the whole screen; else a real display shows its
    // top-level windows as windows of the user's desktop.
    bool wholeScreen = true;
    // What a headless run does when it has not ended in time; by default it
    // says so and exits with 124.
    std::function<void()> onTimeout;
};

// The options the environment sets; false with a message when one is malformed.
bool OptionsFromEnvironment(Options& options, std::string& error);

// Starts every part of the platform for the module. False, with a message, when
// the display cannot be opened or the input script is malformed.
bool Start(const PLATFORMMODULE& module, const Options& options, std::string& error);
// Stops it again; everything still alive is destroyed.
void Stop();
bool Running();

display::Backend& Backend();

// What is still alive, for tests that show that nothing leaks.
struct LiveObjects {
    std::size_t windows = 0;
    std::size_t deviceContexts = 0;
    std::size_t gdiObjects = 0;
    std::size_t timers = 0;
    std::size_t resources = 0;
    std::size_t procInstances = 0;
    std::size_t hooks = 0;
    std::size_t menus = 0;
    bool operator==(const LiveObjects&) const = default;
};
LiveObjects Live();

// The instance handle the module runs as.
constexpr HINSTANCE kInstance = 0x1000;

}  // namespace platform
