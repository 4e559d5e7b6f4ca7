/*
 * Turns the environment into a running platform and takes it down again. StartPlatform reads the
 * options, opens one display backend (headless, Wayland or SDL), lends that backend to the clock,
 * screen and sound services, starts the drawing and window layers on it, and then takes a lock
 * through which savers on the same display notice one another. StopPlatform undoes this, the lock
 * last. The backend pointer is the shared state: while it is null nothing runs, so stopping does
 * nothing, and callers must have started the platform before asking for the backend. Failures
 * before the platform runs come back as a message, which StartPlatform prints.
 */
#include "startup.h"

#include "display/desktop.h"
#include "display/headless.h"
#include "display/input_script.h"
#include "display/sdl_backend.h"
#include "display/wayland_backend.h"
#include "gdi/gdi.h"
#include "gdi/screen.h"
#include "kernel/clock.h"
#include "kernel/handles.h"
#include "kernel/instance_lock.h"
#include "kernel/module.h"
#include "kernel/relay.h"
#include "mmsystem/audio.h"
#include "user/hooks.h"
#include "user/timers.h"
#include "user/user.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

namespace {

// Owns the display, and doubles as the "started" flag for Running and Stop. The clock, screen and
// audio services are handed its raw pointer, so it must outlive their use of it.
std::unique_ptr<display::Backend> g_backend;
// The display in use is a Wayland compositor's.
bool g_onWayland = false;

// Takes a decimal number that fits in 32 bits and leaves value untouched on failure. Text that is
// empty or has a tail is refused: "12ms" stops at the "m", so *end is not the terminator. A number
// too large even for strtoull comes back as its maximum and fails the range check, as 4294967296
// does.
bool ParseNumber(const char* text, DWORD& value)
{
    if (!text || !*text)
        return false;
    char* end = nullptr;
    unsigned long long parsed = std::strtoull(text, &end, 10);
    if (*end || parsed > 0xFFFFFFFFull || text[0] == '-')
        return false;
    value = static_cast<DWORD>(parsed);
    return true;
}

constexpr std::string_view kHeadless = "headless:";
constexpr int kLargestHeadlessSide = 16384;

// "WxH", each a whole number from 1 to kLargestHeadlessSide; a number too
// large for any type is out of range too, never wrapped round.
bool ParseHeadlessSize(std::string_view size, int& width, int& height)
{
    // Reads one number off the front of size and drops it together with the separator, so the next
    // call starts at the second number. For "640x480" the first call stops at the "x", yields 640
    // and leaves "480"; the last call must then stop exactly at the end, so "640x480x2" fails.
    auto side = [&size](int& value, bool last) {
        const char* end = size.data() + size.size();
        auto [stop, failure] = std::from_chars(size.data(), end, value);
        bool ok = failure == std::errc() && stop != size.data() && value >= 1 && value <= kLargestHeadlessSide &&
                  (last ? stop == end : stop != end && *stop == 'x');
        // After the last number there is no separator to skip; the min keeps the removal within
        // the text.
        size.remove_prefix(static_cast<std::size_t>(std::min(stop + 1, end) - size.data()));
        return ok;
    };
    // The left call has to run first, because the right one reads what it left over; && guarantees
    // that order.
    return side(width, false) && side(height, true);
}

// A variable that is set but empty counts as not set.
bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// A Wayland session without XWayland: the saver's grabs and its desktop
// picture need X11, so SDL's Wayland driver is not taken unless asked for.
bool WaylandWithoutX11()
{
    const char* session = std::getenv("XDG_SESSION_TYPE");
    bool wayland = IsSet("WAYLAND_DISPLAY") || (session && std::string_view(session) == "wayland");
    return wayland && !IsSet("DISPLAY") && !IsSet("SDL_VIDEODRIVER");
}

// The display is Wayland when asked for, or by default when a compositor
// answers; xscreensaver's window stays on X11.
bool UseWayland(const Options& options)
{
    if (options.display == "wayland")
        return true;
    // "x11" is stored as "sdl" too, so displayGiven is what tells an explicit choice from the
    // default. The compositor is asked last, and not at all when an earlier condition already
    // rules Wayland out.
    return options.display == "sdl" && !options.displayGiven && !IsSet("XSCREENSAVER_WINDOW") &&
           display::WaylandAnswers();
}

// The display going away ends the program; the backend has let go of the input already.
void DisplayLost()
{
    // _Exit runs no destructors or exit handlers, so the trace has to be closed and the streams
    // flushed by hand before it.
    kernel::relay::Close();
    std::fflush(nullptr);
    std::_Exit(1);
}

void TimedOut(DWORD limitMs)
{
    std::fprintf(stderr, "%s\n", display::TimeoutMessage(limitMs).c_str());
    kernel::relay::Close();
    std::fflush(nullptr);
    // The same status the timeout command gives, so a calling script can tell running out of time
    // from other failures.
    std::_Exit(124);
}

std::unique_ptr<display::Backend> OpenHeadless(const Options& options, int width, int height, std::string& error)
{
    display::InputScript script;
    if (!options.inputPath.empty())
        script = display::LoadInputScript(options.inputPath);
    else if (!options.inputScript.empty())
        script = display::ParseInputScript(options.inputScript, "<script>");
    // A malformed script fails the start, whereas an unreadable desktop picture further down costs
    // just a warning and falls back to the default desktop.
    if (!script.ok()) {
        error = script.error;
        return nullptr;
    }
    // Copied so that the callback, which the backend keeps, does not refer to options after the
    // caller's object is gone.
    DWORD limit = options.limitMs;
    std::function<void()> onTimeout = options.onTimeout ? options.onTimeout : [limit] { TimedOut(limit); };
    auto backend = std::make_unique<display::HeadlessBackend>(width, height, std::move(script.events), limit,
                                                              options.shotDir, std::move(onTimeout));
    std::string pictureError;
    std::optional<gdi::Surface> picture;
    if (!options.desktopPath.empty()) {
        picture = display::LoadDesktopPicture(options.desktopPath, width, height, pictureError);
        if (!picture)
            std::fprintf(stderr, "pockmark: %s; showing the default desktop instead\n", pictureError.c_str());
    }
    backend->surface() = picture ? std::move(*picture) : display::DefaultDesktop(width, height);
    return backend;
}

}  // namespace

// The display, ticks and limit keep their earlier values when their variables are unset, but the
// four text options below are overwritten, with an empty string if need be. An empty
// POCKMARK_DISPLAY counts as unset, while an empty POCKMARK_TICKS or POCKMARK_LIMIT_MS is an
// error, since ParseNumber refuses empty text.
bool OptionsFromEnvironment(Options& options, std::string& error)
{
    auto text = [](const char* name) -> std::string {
        const char* value = std::getenv(name);
        return value ? value : "";
    };
    if (!text("POCKMARK_DISPLAY").empty()) {
        options.display = text("POCKMARK_DISPLAY") == "x11" ? "sdl" : text("POCKMARK_DISPLAY");
        options.displayGiven = true;
    }
    if (const char* ticks = std::getenv("POCKMARK_TICKS"); ticks && !ParseNumber(ticks, options.ticks)) {
        error = "POCKMARK_TICKS must be a whole number of milliseconds, not \"" + std::string(ticks) + "\"";
        return false;
    }
    if (const char* limit = std::getenv("POCKMARK_LIMIT_MS"); limit && !ParseNumber(limit, options.limitMs)) {
        error = "POCKMARK_LIMIT_MS must be a whole number of milliseconds, not \"" + std::string(limit) + "\"";
        return false;
    }
    options.tracePath = text("POCKMARK_TRACE");
    options.inputPath = text("POCKMARK_INPUT");
    options.shotDir = text("POCKMARK_SHOT");
    options.desktopPath = text("POCKMARK_DESKTOP");
    return true;
}

bool Start(const PLATFORMMODULE& module, const Options& options, std::string& error)
{
    kernel::relay::PlatformScope platform;
    int width = 0;
    int height = 0;
    if (std::string_view(options.display).starts_with(kHeadless)) {
        if (!ParseHeadlessSize(std::string_view(options.display).substr(kHeadless.size()), width, height)) {
            error = "POCKMARK_DISPLAY=headless:WIDTHxHEIGHT takes whole numbers from 1 to " +
                    std::to_string(kLargestHeadlessSide) + ", not \"" + options.display + "\"";
            return false;
        }
        g_backend = OpenHeadless(options, width, height, error);
        if (!g_backend)
            return false;
    } else if (UseWayland(options)) {
        display::SdlSettings settings;
        if (!display::SdlSettingsFromEnvironment(settings, error))
            return false;
        settings.desktopPath = options.desktopPath;
        settings.wholeScreen = options.wholeScreen;
        settings.onLost = DisplayLost;
        std::string reason;
        g_backend = display::OpenWaylandBackend(std::move(settings), reason);
        if (!g_backend) {
            error = "cannot open the Wayland display: " + reason +
                    "; set POCKMARK_DISPLAY=x11 or POCKMARK_DISPLAY=headless:640x480 to run without it";
            return false;
        }
        // Set once the backend is really open; SaverScope relies on it to name the display.
        g_onWayland = true;
    } else if (options.display == "sdl") {
        if (WaylandWithoutX11()) {
            error = "Pockmark needs an X11 display (XWayland), and this Wayland session has none (DISPLAY is not "
                    "set); set POCKMARK_DISPLAY=headless:640x480 to run without one";
            return false;
        }
        display::SdlSettings settings;
        if (!display::SdlSettingsFromEnvironment(settings, error))
            return false;
        settings.desktopPath = options.desktopPath;
        settings.wholeScreen = options.wholeScreen;
        settings.onLost = DisplayLost;
        // A hack draws where xscreensaver tells it: a headless run is no help there.
        const bool hack = settings.foreignWindow.has_value();
        std::string reason;
        g_backend = display::OpenSdlBackend(std::move(settings), reason);
        if (!g_backend) {
            error = "cannot open a display: " + reason;
            if (!hack)
                error += "; set POCKMARK_DISPLAY=headless:640x480 to run without one";
            return false;
        }
    } else {
        error = "POCKMARK_DISPLAY must be \"wayland\", \"x11\" (or \"sdl\") or \"headless:WIDTHxHEIGHT\", not \"" +
                options.display + "\"";
        return false;
    }
    if (!kernel::relay::Open(options.tracePath.c_str(), &error)) {
        // Without its trace the platform does not start, so the display is closed again and
        // Running stays false.
        g_backend.reset();
        return false;
    }
    // One backend object serves as clock, screen and sound device. These are borrowed pointers,
    // which Stop must clear before it destroys the backend.
    kernel::SetClock(g_backend.get());
    kernel::SetTickBase(options.ticks);
    gdi::SetScreen(g_backend.get());
    mmsystem::SetAudioDevice(g_backend.get());
    gdi::Startup();
    kernel::SetModule(&module, kInstance);
    user::Startup(*g_backend);
    return true;
}

void Stop()
{
    // Makes stopping harmless after a failed start or a second time.
    if (!g_backend)
        return;
    kernel::relay::PlatformScope platform;
    // Windows go first, while the module, the drawing layer and the display they were built on
    // still exist; handles left over are cleared after both layers have shut down.
    user::Shutdown();
    kernel::SetModule(nullptr, 0);
    gdi::Shutdown();
    kernel::Handles().clear();
    kernel::relay::Close();
    kernel::relay::ForgetSecrets();
    // The borrowed pointers are withdrawn before the reset below, or they would be left dangling.
    mmsystem::SetAudioDevice(nullptr);
    gdi::SetScreen(nullptr);
    kernel::SetClock(nullptr);
    kernel::SetTickBase(0);
    g_backend.reset();
    g_onWayland = false;
}

bool Running() { return g_backend != nullptr; }

// Valid only while Running() is true; otherwise this dereferences null.
display::Backend& Backend() { return *g_backend; }

LiveObjects Live()
{
    using kernel::ObjectKind;
    const kernel::HandleTable& handles = kernel::Handles();
    LiveObjects live;
    live.windows = handles.live(ObjectKind::Window);
    live.deviceContexts = handles.live(ObjectKind::DeviceContext);
    // Bitmaps, brushes, pens and fonts are counted as one sum, so a leak of one kind could be
    // hidden by a missing object of another.
    live.gdiObjects = handles.live(ObjectKind::Bitmap) + handles.live(ObjectKind::Brush) +
                      handles.live(ObjectKind::Pen) + handles.live(ObjectKind::Font);
    live.timers = user::LiveTimers();
    live.resources = handles.live(ObjectKind::Resource);
    live.procInstances = kernel::LiveProcInstances();
    live.hooks = user::LiveHooks();
    live.menus = handles.live(ObjectKind::Menu);
    return live;
}

}  // namespace platform

namespace {

// Held from the start of a saver to its end: it tells a second saver on the
// same display that this one runs.
std::unique_ptr<kernel::InstanceLock> g_instance;

// The X display a DISPLAY value names, without its screen: ":1" and ":1.0"
// are one display.
std::string_view X11DisplayOf(std::string_view name)
{
    std::size_t colon = name.rfind(':');
    // The search for the dot starts at the last colon, so dots in a host name are not mistaken for
    // the screen part: "a.b:0.1" gives "a.b:0". A name without a colon or a screen comes back
    // whole.
    std::size_t dot = name.find('.', colon == std::string_view::npos ? 0 : colon);
    return colon == std::string_view::npos || dot == std::string_view::npos ? name : name.substr(0, dot);
}

// Where two savers would see each other: the user's session and one
// display. Each headless run is a display of its own, so none is shared.
// Under xscreensaver every screen runs a copy of its own, each in its own window.
std::optional<std::string> SaverScope(const platform::Options& options)
{
    // With XDG_RUNTIME_DIR=/run/user/1000 and DISPLAY=:1.0 the scope is "/run/user/1000/x11:1"; an
    // XSCREENSAVER_WINDOW of 0x42 adds "-0x42".
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string scope = std::string(runtime ? runtime : "") + "/";
    if (platform::g_onWayland) {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        // "wayland-0" is the name Wayland clients use by default, so leaving the variable unset
        // and naming that display give the same scope.
        return scope + "wayland:" + (wayland && *wayland ? wayland : "wayland-0");
    }
    // An opened Wayland display has returned above, so what is left here besides "sdl" is a
    // headless run.
    if (options.display != "sdl")
        return std::nullopt;
    const char* x11 = std::getenv("DISPLAY");
    scope += "x11" + std::string(X11DisplayOf(x11 ? x11 : ""));
    if (const char* window = std::getenv("XSCREENSAVER_WINDOW"); window && *window)
        scope += std::string("-") + window;
    return scope;
}

}  // namespace

BOOL StartPlatform(const PLATFORMMODULE* module, PLATFORMSTART* start)
{
    platform::Options options;
    std::string error;
    if (!module || !start)
        return FALSE;
    // This field is input and the rest are output: it must be read before the next statement
    // resets the whole structure.
    options.wholeScreen = start->wholeScreen != FALSE;
    *start = PLATFORMSTART{};
    if (!platform::OptionsFromEnvironment(options, error) || !platform::Start(*module, options, error)) {
        std::fprintf(stderr, "pockmark: %s\n", error.c_str());
        start->exitCode = 1;
        return FALSE;
    }
    // Only savers count as previous instances: a configuration dialog that is
    // open never keeps the saver, and so the lock, from starting.
    std::optional<std::string> scope = options.wholeScreen ? SaverScope(options) : std::nullopt;
    // The scope depends on which display was opened, so this can come only after Start. Without a
    // scope no lock is made, and hPrevInstance below is 0.
    if (scope)
        g_instance = std::make_unique<kernel::InstanceLock>(*scope);
    start->hInstance = platform::kInstance;
    // As in 16-bit Windows, a nonzero hPrevInstance tells the program that another instance is
    // already running.
    start->hPrevInstance = g_instance && g_instance->anotherCopyRuns() ? 0x0800 : 0;
    start->nCmdShow = SW_SHOWNORMAL;
    return TRUE;
}

// The lock is released after the platform is down, so a second saver still finds this one running
// until its display has closed. The exit code is passed through unchanged.
int StopPlatform(int exitCode)
{
    platform::Stop();
    g_instance.reset();
    return exitCode;
}
