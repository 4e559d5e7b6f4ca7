#include "sdl_backend.h"

#include "desktop_scale.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace display {

std::optional<double> ParsePace(std::string_view text)
{
    double pace = 0;
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), pace);
    if (text.empty() || failure != std::errc() || end != text.data() + text.size() || !std::isfinite(pace) ||
        (pace != 0 && pace < kSlowestPace))
        return std::nullopt;
    return pace;
}

std::optional<unsigned long> ParseWindowId(std::string_view text)
{
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    unsigned long id = 0;
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), id, base);
    if (text.empty() || failure != std::errc() || end != text.data() + text.size() || id == 0)
        return std::nullopt;
    return id;
}

bool SdlSettingsFromEnvironment(SdlSettings& settings, std::string& error)
{
    if (const char* pace = std::getenv("POCKMARK_PACE"); pace && *pace) {
        std::optional<double> parsed = ParsePace(pace);
        if (!parsed) {
            error = "POCKMARK_PACE must be a number of screens per second from 1 up (0 for no pacing), not \"" +
                    std::string(pace) + "\"";
            return false;
        }
        settings.pace = *parsed;
    }
    if (const char* scale = std::getenv("POCKMARK_SCALE"); scale && *scale) {
        settings.scale = ParseScale(scale);
        if (!settings.scale) {
            error = "POCKMARK_SCALE must be a whole number from 1 to " + std::to_string(kLargestScale) + ", not \"" +
                    std::string(scale) + "\"";
            return false;
        }
    }
    if (const char* grab = std::getenv("POCKMARK_GRAB"); grab && *grab) {
        if (std::string_view(grab) != "0" && std::string_view(grab) != "1") {
            error = "POCKMARK_GRAB must be 1 (show the real desktop) or 0 (never), not \"" + std::string(grab) + "\"";
            return false;
        }
        settings.grabDesktop = *grab == '1';
    }
    if (const char* loader = std::getenv("POCKMARK_GETIMAGE"))
        settings.imageLoader = loader;
    if (const char* window = std::getenv("XSCREENSAVER_WINDOW"); window && *window) {
        settings.foreignWindow = ParseWindowId(window);
        if (!settings.foreignWindow) {
            error = "XSCREENSAVER_WINDOW must be a window id, decimal or 0x hexadecimal, not \"" +
                    std::string(window) + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace display

#ifdef POCKMARK_HAVE_SDL

#include "../gdi/batch.h"
#include "desktop.h"
#include "pacing.h"
#include "sdl_audio.h"
#include "sdl_bell.h"
#include "sdl_canvas.h"
#include "sdl_damage.h"
#include "sdl_desktop_windows.h"
#include "sdl_handles.h"
#include "sdl_input.h"
#include "sdl_start_environment.h"
#include "x11_connection_watch.h"
#include "x11_desktop_grab.h"
#include "x11_event_wait.h"
#include "x11_heads.h"
#include "x11_loaded_image.h"
#include "x11_lock_keeper.h"
#include "x11_raw_keys.h"
#include "x11_screenshot.h"
#include "x11_sdl_window.h"
#include "x11_window.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

namespace display {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Screen coordinates are signed 16-bit.
constexpr int kLargestSide = 32767;

// How often a focus request that the X server refused is made again.
constexpr int kFocusRetryMs = 50;

// While other clients flood the X connection, events are taken this often.
constexpr int kCrowdedWaitMs = 4;

// The union of every monitor's bounds: SDL's, and on X11 the root window and
// the Xinerama heads too.
std::optional<gdi::Rect> EveryMonitor(std::string& error)
{
    std::vector<gdi::Rect> monitors;
    int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(i, &bounds) == 0)
            monitors.push_back(gdi::Rect{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h});
    }
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11")
        for (const gdi::Rect& head : X11Heads())
            monitors.push_back(head);
    std::optional<gdi::Rect> area;
    for (const gdi::Rect& monitor : monitors) {
        if (monitor.empty())
            continue;
        area = !area ? monitor
                     : gdi::Rect{std::min(area->left, monitor.left), std::min(area->top, monitor.top),
                                 std::max(area->right, monitor.right), std::max(area->bottom, monitor.bottom)};
    }
    if (!area)
        error = "the display has no monitor: " + SdlError();
    return area;
}

bool SizeFits(int width, int height, std::string& error)
{
    if (width <= kLargestSide && height <= kLargestSide)
        return true;
    error = "the screen is " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels, more than the " + std::to_string(kLargestSide) + " a side that the saver can draw on";
    return false;
}

// The picture the screen starts as when the real desktop is not at hand.
gdi::Surface StandInDesktop(int width, int height, const std::string& path)
{
    if (!path.empty()) {
        std::string error;
        if (std::optional<gdi::Surface> picture = LoadDesktopPicture(path, width, height, error))
            return std::move(*picture);
        std::fprintf(stderr, "pockmark: %s; showing the default desktop instead\n", error.c_str());
    }
    return DefaultDesktop(width, height);
}

// The picture from its top left on a width x height screen: cropped where it
// is larger, black where it is smaller.
gdi::Surface Fitted(gdi::Surface picture, int width, int height)
{
    if (picture.width() == width && picture.height() == height)
        return picture;
    gdi::Surface fitted(width, height);
    gdi::Rect common = fitted.bounds().intersected(picture.bounds());
    for (int y = common.top; y < common.bottom; ++y)
        std::copy(picture.row(y), picture.row(y) + common.right, fitted.row(y));
    return fitted;
}

// Whether SDL's video shows on a screen: SDL falls back to drivers that
// show nothing, which are taken only when SDL_VIDEODRIVER asks for them.
bool ShowsAnything()
{
    std::string_view driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    bool invisible = driver == "offscreen" || driver == "dummy" || driver == "evdev";
    return !invisible || (asked && SDL_strcasecmp(asked, driver.data()) == 0);
}

// Where the pointer is on the window.
POINT PointerOn(SDL_Window* window)
{
    int x = 0;
    int y = 0;
    int left = 0;
    int top = 0;
    SDL_GetGlobalMouseState(&x, &y);
    SDL_GetWindowPosition(window, &left, &top);
    return POINT{static_cast<std::int16_t>(x - left), static_cast<std::int16_t>(y - top)};
}

// The desktop under area: the root window's pixels on X11 (read by reader,
// none when the desktop is not to be shown), else the stand-in.
X11Desktop DesktopUnder(const gdi::Rect& area, X11DesktopReader* reader, const std::string& path)
{
    if (!reader || std::string_view(SDL_GetCurrentVideoDriver()) != "x11")
        return X11Desktop{nullptr, StandInDesktop(area.width(), area.height(), path)};
    std::string error;
    if (std::optional<X11Desktop> grabbed = reader->take(area, error))
        return std::move(*grabbed);
    std::fprintf(stderr, "pockmark: %s; showing %s instead\n", error.c_str(),
                 path.empty() ? "the default desktop" : path.c_str());
    return X11Desktop{nullptr, StandInDesktop(area.width(), area.height(), path)};
}

// xscreensaver's window already covers the desktop: the picture of xscreensaver's
// image loader when there is one, else the picture xscreensaver kept of the
// desktop before (where the desktop may be shown), else the stand-in.
gdi::Surface DesktopUnderXscreensaver(unsigned long window, int width, int height, const SdlSettings& settings)
{
    std::string error;
    if (!settings.imageLoader.empty()) {
        if (std::optional<gdi::Surface> loaded = LoadedImage(window, settings.imageLoader, error))
            return std::move(*loaded);
        std::fprintf(stderr, "pockmark: %s; showing %s instead\n", error.c_str(),
                     settings.desktopPath.empty() ? "the default desktop" : settings.desktopPath.c_str());
    } else if (settings.grabDesktop) {
        if (std::optional<gdi::Surface> screenshot = XscreensaverScreenshot(window, error))
            return std::move(*screenshot);
    }
    return StandInDesktop(width, height, settings.desktopPath);
}

}  // namespace

class SdlBackend final : public Backend {
public:
    // Shows the screen in canvas, or each top-level window in one of windows.
    SdlBackend(std::unique_ptr<X11ErrorHandler> errors, SdlSubsystem video, std::unique_ptr<SdlCanvas> canvas,
               std::unique_ptr<SdlDesktopWindows> windows, gdi::Surface desktop, POINT pointer, SdlSettings settings);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    gdi::Surface& surface() override { return screen_; }
    // Kept for the next frame, which uploads only these areas.
    void damage(const gdi::Rect& area) override;
    // Counted for the pace; when a frame's worth is drawn, it is shown.
    void drawn(std::int64_t pixels) override;
    bool batchesBlits() const override { return true; }
    void willChange() override
    {
        if (canvas_ && !lost_)
            canvas_->willChange();
    }

    DWORD now() const override { return static_cast<DWORD>(SDL_GetTicks64() - start_); }

    // What was drawn is in view before the sound is heard.
    void play(const mmsystem::PcmSound& sound) override
    {
        catchUp();
        audio_.play(sound);
    }
    void stop() override { audio_.stop(); }

    std::optional<InputEvent> wait(std::optional<DWORD> deadline) override;

    void warpCursor(int x, int y) override;
    void showCursor(bool shown) override { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }
    void grabInput(bool grab) override;
    void beep() override
    {
        if (!lost_)
            RingBell(canvas_ ? canvas_->window() : windows_->any());
    }
    POINT initialCursor() override { return input_.position(); }

    bool showsWindows() const override { return windows_ != nullptr; }
    void moveFromKeyboard(HWND window) override
    {
        if (windows_ && !lost_)
            windows_->moveFromKeyboard(window);
    }
    void arrange(const std::vector<TopLevelWindow>& fromTop, HWND active) override
    {
        if (windows_ && !lost_ && windows_->arrange(fromTop, active))
            exposed_ = true;
    }

private:
    bool dirty() const { return exposed_ || !damage_.empty() || (windows_ && windows_->needsShowing()); }
    std::chrono::microseconds untilNextFrame() const;
    void present();
    // Puts the screen into the window's framebuffer, where that can be drawn in.
    void drawInWindow();
    // Shows what is not yet shown, at the next frame.
    void catchUp();
    // Whether keyboard or mouse input is waiting to be taken.
    bool inputWaiting() const;
    // Sleeps until the next frame is due; true as soon as input comes.
    bool inputBeforeNextFrame();
    void handle(const SDL_Event& event);
    // The display went away; connected says whether the X connection still works.
    void lost(bool connected);
    // Brings the window to the front with the keyboard focus, which SDL's
    // grab needs; a focus the X server refused is asked for again while waiting.
    void takeFocus();
    // Pointer events on a desktop window come in its own pixels: they are put
    // in the screen's, and a drag on a caption becomes the window manager's move.
    bool onScreen(SDL_Event& event);
    std::optional<InputEvent> waitWithoutDisplay(std::optional<DWORD> deadline);

    // Declared in the order they are made; released the other way round.
    std::unique_ptr<X11ErrorHandler> errors_;
    SdlSubsystem video_;
    std::unique_ptr<SdlCanvas> canvas_;
    std::unique_ptr<SdlDesktopWindows> windows_;
    gdi::Surface screen_;
    std::function<void()> onLost_;
    bool inputDelivered_;
    Uint64 start_;
    Pacer pacer_;
    DamageList damage_;
    SdlInput input_;
    SdlAudio audio_;
    X11ConnectionWatch watch_;
    X11LockKeeper keeper_;
    X11EventWait events_;
    SteadyClock::time_point lastFrame_{};
    bool exposed_ = false;
    // Input came while drawing was paced: the rest is shown at once.
    bool hurried_ = false;
    bool grabbed_ = false;
    bool focusRefused_ = false;
    bool lost_ = false;
    bool closeAsked_ = false;  // a close request not yet delivered
    std::optional<POINT> warped_;  // where the program last moved the pointer
};

SdlBackend::SdlBackend(std::unique_ptr<X11ErrorHandler> errors, SdlSubsystem video, std::unique_ptr<SdlCanvas> canvas,
                       std::unique_ptr<SdlDesktopWindows> windows, gdi::Surface desktop, POINT pointer,
                       SdlSettings settings)
    : errors_(std::move(errors)),
      video_(std::move(video)),
      canvas_(std::move(canvas)),
      windows_(std::move(windows)),
      screen_(std::move(desktop)),
      onLost_(std::move(settings.onLost)),
      inputDelivered_(!settings.foreignWindow),
      start_(SDL_GetTicks64()),
      // Pacing lets a person follow the saver's wipe; dialogs on the desktop are shown as they are drawn.
      pacer_(screen_.width(), screen_.height(), canvas_ ? settings.pace : 0.0, canvas_ ? canvas_->refreshHz() : 0),
      // From shared memory a frame is one upload through a clip list: only the pixels that changed go.
      damage_(canvas_ && canvas_->sharedWithDisplay() ? DamageList::kClipListLimit : DamageList::kDefaultLimit),
      input_(screen_.width(), screen_.height(), pointer.x, pointer.y),
      watch_(canvas_ ? X11WindowId(canvas_->window()) : 0, [this] { lost(false); }),
      keeper_(inputDelivered_ && canvas_ ? canvas_->window() : nullptr),
      events_(canvas_ ? canvas_->window() : nullptr)
{
    // Keys come as key events, and what they type as SDL's text input.
    SDL_StartTextInput();
    if (inputDelivered_) {
        WatchRawKeys();
        if (canvas_)
            takeFocus();
    }
    drawInWindow();
    damage_.add(screen_.bounds());
    present();
    // Once the first frame is on its way: the desktop's pixels may hold the server's top byte.
    if (canvas_) {
        canvas_->willChange();
        ClearTopBytes(screen_);
    }
}

void SdlBackend::drawInWindow()
{
    if (!canvas_)
        return;
    gdi::Pixel* framebuffer = canvas_->framebuffer();
    if (!framebuffer || framebuffer == screen_.data())
        return;
    gdi::Surface inWindow = gdi::Surface::Borrowing(screen_.width(), screen_.height(), framebuffer);
    std::copy(screen_.begin(), screen_.end(), inWindow.row(0));
    screen_ = std::move(inWindow);
}

SdlBackend::~SdlBackend()
{
    gdi::FlushBatch();
    grabInput(false);
    // Where the program left the pointer, it stays: the last warp is made again
    // once nothing holds the pointer any more, before the window goes.
    if (warped_ && !lost_ && canvas_) {
        SDL_WarpMouseInWindow(canvas_->window(), warped_->x, warped_->y);
        SDL_PumpEvents();
    }
}

void SdlBackend::damage(const gdi::Rect& area)
{
    gdi::Rect changed = area.intersected(screen_.bounds());
    if (!changed.empty())
        damage_.add(changed);
}

void SdlBackend::drawn(std::int64_t pixels)
{
    FrameWhenDue(
        pacer_, hurried_, pixels, [&] { return dirty(); }, [&] { return inputBeforeNextFrame(); },
        [&] { present(); });
}

bool SdlBackend::inputBeforeNextFrame()
{
    // A flooded connection always has something to read: the sleep is plain then.
    if (!inputDelivered_ || lost_ || !events_.usable() || keeper_.deaf()) {
        std::this_thread::sleep_for(untilNextFrame());
        return inputWaiting();
    }
    // SDL reads the connection only when something came: the server's
    // reports of frames taken come every frame, and leave no event.
    const SteadyClock::time_point frame = SteadyClock::now() + untilNextFrame();
    do
        if (SDL_HasEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL) == SDL_TRUE)
            return true;
    while (events_.until(frame));
    return false;
}

bool SdlBackend::inputWaiting() const
{
    if (!inputDelivered_ || lost_)
        return false;
    SDL_PumpEvents();
    return SDL_HasEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL) == SDL_TRUE;
}

void SdlBackend::catchUp()
{
    if (!dirty())
        return;
    std::this_thread::sleep_for(untilNextFrame());
    present();
}

std::chrono::microseconds SdlBackend::untilNextFrame() const
{
    auto since = std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - lastFrame_);
    return pacer_.untilNextFrame(since);
}

void SdlBackend::present()
{
    // Frames are spaced from when each begins, so the time a frame takes to show is not added on.
    lastFrame_ = SteadyClock::now();
    gdi::FlushBatch();
    if (windows_) {
        windows_->show(screen_, damage_.rects());
        damage_.clear();
        exposed_ = false;
        pacer_.shown();
        return;
    }
    canvas_->upload(screen_, damage_.rects());
    if (!canvas_->present(exposed_)) {
        // The window surface went (the window changed size): the screen takes
        // its pixels back, and is drawn in the new surface where it can be.
        if (screen_.borrowed())
            screen_ = gdi::Surface(screen_);
        drawInWindow();
        canvas_->upload(screen_, {screen_.bounds()});
        canvas_->present(true);
    }
    damage_.clear();
    exposed_ = false;
    pacer_.shown();
    // The wipe draws frame after frame without waiting for events: the lock
    // keeper takes its turn with each frame too.
    keeper_.settle();
}

std::optional<InputEvent> SdlBackend::wait(std::optional<DWORD> deadline)
{
    hurried_ = false;
    for (;;) {
        if (lost_)
            return waitWithoutDisplay(deadline);
        if (focusRefused_)
            takeFocus();
        if (windows_)
            if (std::optional<InputEvent> event = windows_->next())
                return event;
        if (std::optional<InputEvent> event = input_.next())
            return event;
        if (std::exchange(closeAsked_, false))
            return InputEvent{InputEvent::Type::CloseRequest};
        std::chrono::microseconds frame = untilNextFrame();
        if (dirty() && frame.count() == 0)
            present();
        // Block until an event, the deadline, or the moment a waiting frame may be shown.
        std::optional<int> timeoutMs;
        if (deadline)
            timeoutMs = std::max(static_cast<std::int32_t>(*deadline - now()), 0);
        if (dirty()) {
            int frameMs = static_cast<int>((frame.count() + 999) / 1000);
            timeoutMs = timeoutMs ? std::min(*timeoutMs, frameMs) : frameMs;
        }
        if (focusRefused_)
            timeoutMs = timeoutMs ? std::min(*timeoutMs, kFocusRetryMs) : kFocusRetryMs;
        // And the lock keeper's next turn.
        if (std::optional<Uint32> keeping = keeper_.settle()) {
            int keepingMs = static_cast<int>(*keeping);
            timeoutMs = timeoutMs ? std::min(*timeoutMs, keepingMs) : keepingMs;
        }
        SDL_Event event;
        int got = 0;
        if (keeper_.deaf()) {
            // Other clients flood the connection: a wake-up for each of their
            // events would cost more than the events themselves, so a few
            // milliseconds' worth is taken at a time, input among it.
            timeoutMs = std::min(timeoutMs.value_or(kCrowdedWaitMs), kCrowdedWaitMs);
            std::this_thread::sleep_for(std::chrono::milliseconds(*timeoutMs));
            got = SDL_PollEvent(&event);
        } else if (events_.usable()) {
            // What SDL holds already, else what the connection brings by then.
            got = SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
            if (!got && events_.until(timeoutMs ? SteadyClock::now() + std::chrono::milliseconds(*timeoutMs)
                                                : SteadyClock::time_point::max()))
                got = SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        } else {
            got = timeoutMs ? SDL_WaitEventTimeout(&event, *timeoutMs) : SDL_WaitEvent(&event);
        }
        if (got) {
            // Everything that came together is taken together, so that a key's
            // text joins its press; what comes meanwhile waits for the next
            // turn, so that other clients' traffic cannot hold the loop.
            do
                handle(event);
            while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1);
            continue;
        }
        if (!timeoutMs && !events_.usable()) {  // SDL's wait without a timeout failed: the event queue is gone
            lost(true);
            continue;
        }
        if (deadline && static_cast<std::int32_t>(*deadline - now()) <= 0)
            return std::nullopt;
    }
}

void SdlBackend::handle(const SDL_Event& original)
{
    keeper_.handle(original);
    SDL_Event event = original;
    switch (event.type) {
    case SDL_QUIT:  // the session or the window system is ending
        lost(true);
        break;
    case SDL_WINDOWEVENT:
        if (windows_) {  // each window for itself
            windows_->handle(event.window);
            break;
        }
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:  // a window manager's close: the program decides
            closeAsked_ = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:  // the window lost its contents: show them all again
            exposed_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:  // SDL lets go of a grab without the focus: take it back
            if (grabbed_)
                takeFocus();
            break;
        default:  // moves, focus and the like change nothing here
            break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_SYSWMEVENT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:  // input, unless xscreensaver owns it
        if (inputDelivered_ && onScreen(event))
            input_.translate(event);
        break;
    default:  // nothing the platform needs
        break;
    }
}

bool SdlBackend::onScreen(SDL_Event& event)
{
    if (!windows_)
        return true;
    windows_->pointer(event);
    auto put = [&](Uint32 windowId, Sint32& x, Sint32& y) {
        std::optional<POINT> at = windows_->toScreen(windowId, x, y);
        if (at) {
            x = at->x;
            y = at->y;
        }
        return at.has_value();
    };
    switch (event.type) {
    case SDL_MOUSEMOTION:
        return put(event.motion.windowID, event.motion.x, event.motion.y);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return put(event.button.windowID, event.button.x, event.button.y);
    default:  // keys and text go to the focus, wherever the pointer is
        return true;
    }
}

void SdlBackend::lost(bool connected)
{
    if (lost_)
        return;
    lost_ = true;
    if (connected)
        grabInput(false);
    std::fprintf(stderr, "%.*s\n", static_cast<int>(kDisplayLostMessage.size()), kDisplayLostMessage.data());
    if (onLost_) {
        onLost_();
        return;
    }
    std::fflush(nullptr);
    std::_Exit(1);
}

std::optional<InputEvent> SdlBackend::waitWithoutDisplay(std::optional<DWORD> deadline)
{
    if (deadline) {
        std::int32_t left = static_cast<std::int32_t>(*deadline - now());
        if (left > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(left));
    }
    return std::nullopt;
}

void SdlBackend::warpCursor(int x, int y)
{
    POINT at = input_.position();
    if (!inputDelivered_ || lost_ || (at.x == x && at.y == y))
        return;
    if (canvas_) {
        SDL_WarpMouseInWindow(canvas_->window(), x, y);
    } else {
        POINT on = windows_->toDesktop(x, y);
        SDL_WarpMouseGlobal(on.x, on.y);
    }
    input_.warped(x, y);
    warped_ = input_.position();
}

void SdlBackend::grabInput(bool grab)
{
    if (!inputDelivered_ || !canvas_ || grab == grabbed_ || (grab && lost_))
        return;
    SDL_bool on = grab ? SDL_TRUE : SDL_FALSE;
    if (grab)
        takeFocus();
    SDL_SetWindowGrab(canvas_->window(), on);
    SDL_SetWindowKeyboardGrab(canvas_->window(), on);
    keeper_.hold(grab);
    input_.hold(grab);
    grabbed_ = grab;
}

void SdlBackend::takeFocus()
{
    SDL_RaiseWindow(canvas_->window());
    focusRefused_ = !TakeX11Focus(canvas_->window());
}

std::unique_ptr<Backend> OpenSdlBackend(SdlSettings settings, std::string& error)
{
    // A terminating signal ends the program as usual rather than posing as a closed window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The system's own blanking and locking stay in force while the saver runs.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The first click on the window is a click, not only its activation.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Closing the window is a request to the program, not the end of the session.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // For SDL's video start-up: set before the reader's thread starts and undone after it ends, never beside it.
    SdlStartEnvironment environment;
    // Before SDL's video and the desktop's reader, which make X requests of their own.
    auto errors = std::make_unique<X11ErrorHandler>();
    // The saver's desktop is read while SDL starts; windows on the desktop need none.
    std::optional<X11DesktopReader> reader;
    if (!settings.foreignWindow && settings.wholeScreen && settings.grabDesktop)
        reader.emplace();
    SdlSubsystem video(SDL_INIT_VIDEO);
    if (!video.started() || !ShowsAnything()) {
        const char* x11 = std::getenv("DISPLAY");
        error = x11 && *x11 ? "cannot connect to the X display " + std::string(x11)
                            : std::string("there is no X11 or Wayland display");
        if (!video.started())
            error += " (SDL: " + SdlError() + ")";
        return nullptr;
    }
    // Nothing is dropped on the program's windows, which then do not offer to take drops.
    for (Uint32 type : {SDL_DROPFILE, SDL_DROPTEXT, SDL_DROPBEGIN, SDL_DROPCOMPLETE})
        SDL_EventState(type, SDL_DISABLE);
    std::unique_ptr<SdlCanvas> canvas;
    gdi::Surface desktop;
    if (!settings.wholeScreen && !settings.foreignWindow) {
        std::optional<gdi::Rect> area = EveryMonitor(error);
        if (!area || !SizeFits(area->width(), area->height(), error))
            return nullptr;
        int scale = settings.scale ? *settings.scale : DesktopScale();
        // The screen under the windows is never in view: nothing is grabbed for it.
        gdi::Surface screen(std::max(1, area->width() / scale), std::max(1, area->height() / scale));
        auto windows = std::make_unique<SdlDesktopWindows>(*area, scale);
        int x = 0;
        int y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        POINT pointer{static_cast<std::int16_t>(std::clamp((x - area->left) / scale, 0, screen.width() - 1)),
                      static_cast<std::int16_t>(std::clamp((y - area->top) / scale, 0, screen.height() - 1))};
        // Each window's own framebuffer (shared memory on X11), as for the saver's window.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        return std::make_unique<SdlBackend>(std::move(errors), std::move(video), nullptr, std::move(windows),
                                            std::move(screen), pointer, std::move(settings));
    }
    if (settings.foreignWindow) {
        bool x11 = std::string_view(SDL_GetCurrentVideoDriver()) == "x11";
        if (x11 && !X11WindowUsable(*settings.foreignWindow, error))
            return nullptr;
        canvas = SdlCanvas::Adopt(*settings.foreignWindow, error);
        if (!canvas || !SizeFits(canvas->width(), canvas->height(), error))
            return nullptr;
        desktop = DesktopUnderXscreensaver(*settings.foreignWindow, canvas->width(), canvas->height(), settings);
    } else {
        std::optional<gdi::Rect> area = EveryMonitor(error);
        if (!area || !SizeFits(area->width(), area->height(), error))
            return nullptr;
        // Read before the window is there to hide it.
        X11Desktop under = DesktopUnder(*area, reader ? &*reader : nullptr, settings.desktopPath);
        canvas = SdlCanvas::Cover(*area, under.memory, error);
        if (!canvas)
            return nullptr;
        // Where the window is not shown from the memory the desktop was read
        // into, the picture is copied out before that memory goes.
        desktop = under.memory ? gdi::Surface(under.picture) : std::move(under.picture);
    }
    // The window is the screen, even where the window system made it another size than asked.
    desktop = Fitted(std::move(desktop), canvas->width(), canvas->height());
    POINT pointer = PointerOn(canvas->window());
    return std::make_unique<SdlBackend>(std::move(errors), std::move(video), std::move(canvas), nullptr,
                                        std::move(desktop), pointer, std::move(settings));
}

}  // namespace display

#else  // no SDL in this build

namespace display {

std::unique_ptr<Backend> OpenSdlBackend(SdlSettings, std::string& error)
{
    error = "this build has no SDL display";
    return nullptr;
}

}  // namespace display

#endif  // POCKMARK_HAVE_SDL
