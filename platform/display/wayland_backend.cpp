#include "wayland_backend.h"

#if defined(POCKMARK_HAVE_SDL) && defined(POCKMARK_HAVE_WAYLAND)

#include "../gdi/batch.h"
#include "desktop.h"
#include "pacing.h"
#include "sdl_audio.h"
#include "wayland_capture.h"
#include "wayland_connection.h"
#include "wayland_cover.h"
#include "wayland_seat.h"
#include "wayland_seat_hold.h"
#include "wayland_windows.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace display {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Screen coordinates are signed 16-bit.
constexpr int kLargestSide = 32767;
// The longest a changed surface waits for the compositor to ask for a frame
// before the wait is taken up again (a surface out of view is never asked).
constexpr int kLongestFrameWaitMs = 100;

std::vector<OutputPlace> Places(const WaylandConnection& connection)
{
    std::vector<OutputPlace> places;
    for (const auto& output : connection.outputs())
        if (output->described())
            places.push_back(output->place());
    return places;
}

// The picture the screen starts as when the outputs cannot be copied, and why.
gdi::Surface StandIn(int width, int height, const std::string& path, const std::string& why)
{
    std::string error;
    if (!path.empty())
        if (std::optional<gdi::Surface> picture = LoadDesktopPicture(path, width, height, error)) {
            std::fprintf(stderr, "pockmark: %s; showing %s instead\n", why.c_str(), path.c_str());
            return std::move(*picture);
        }
    std::fprintf(stderr, "pockmark: %s%s; showing the default desktop instead\n", why.c_str(),
                 error.empty() ? "" : ("; " + error).c_str());
    return DefaultDesktop(width, height);
}

}  // namespace

bool WaylandAnswers()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return false;
    bool answers = wl_display_roundtrip(display) >= 0;
    wl_display_disconnect(display);
    return answers;
}

class WaylandBackend final : public Backend {
public:
    // The saver over every output; with windows, each top-level window is one of them instead.
    // The screen, width x height pixels, is made by the start.
    WaylandBackend(std::unique_ptr<WaylandConnection> connection, ScreenLayout layout, int width, int height,
                   std::unique_ptr<WaylandWindows> windows, SdlSettings settings);
    ~WaylandBackend() override;
    WaylandBackend(const WaylandBackend&) = delete;
    WaylandBackend& operator=(const WaylandBackend&) = delete;

    // Brings up the windows' connection and shows what is drawn; false with the reason.
    bool start(std::string& error);
    // Covers every output and shows the desktop on them: the outputs' own
    // pictures, copied while the covers are made (they have no buffer until
    // then, so the copies never show them), else the picture at desktopPath
    // or the default desktop; false with the reason.
    bool startCovered(const std::string& desktopPath, std::string& error);

    gdi::Surface& surface() override { return screen_; }
    void damage(const gdi::Rect& area) override
    {
        for (auto& cover : covers_)
            cover->damage(area);
        if (windows_)
            windows_->damage(area);
    }
    // Counted for the pace; when a frame's worth is drawn, it is shown.
    void drawn(std::int64_t pixels) override;
    bool batchesBlits() const override { return true; }

    DWORD now() const override
    {
        return static_cast<DWORD>(
            std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start_).count());
    }

    // What was drawn is in view before the sound is heard.
    void play(const mmsystem::PcmSound& sound) override
    {
        catchUp();
        audio_.play(sound);
    }
    void stop() override { audio_.stop(); }

    std::optional<InputEvent> wait(std::optional<DWORD> deadline) override;

    void warpCursor(int x, int y) override { seat_.warped(x, y); }
    void showCursor(bool shown) override { seat_.showPointer(shown); }
    void grabInput(bool grab) override
    {
        if (!lost_)
            hold_.hold(grab);
    }
    // Wayland's core protocol has no bell.
    void beep() override {}
    POINT initialCursor() override { return seat_.position(); }

    bool showsWindows() const override { return windows_ != nullptr; }
    void arrange(const std::vector<TopLevelWindow>& fromTop, HWND) override
    {
        if (windows_ && !lost_)
            windows_->arrange(fromTop);
    }

private:
    // Sends the first frames and lets the pointer find them; false with the reason.
    bool showFirst(std::string& error);
    bool dirty() const;
    bool frameOutstanding() const;
    // Sends every surface's changes that its compositor is ready for.
    void present();
    // Waits until the compositor has shown the frames sent; true as soon as input comes.
    bool inputBeforeFramesShown();
    // Shows what is not yet shown.
    void catchUp();
    // Reads from the compositor for at most timeoutMs; false when it went away.
    bool dispatch(int timeoutMs);
    void cover(WaylandOutput& output);
    void uncover(const WaylandOutput& output);
    std::optional<WaylandSeat::Placed> locate(wl_surface* surface) const;
    void lost();

    std::unique_ptr<WaylandConnection> connection_;
    ScreenLayout layout_;
    int width_;
    int height_;
    gdi::Surface screen_;
    std::function<void()> onLost_;
    SteadyClock::time_point start_;
    Pacer pacer_;
    std::vector<std::unique_ptr<WaylandCover>> covers_;
    std::unique_ptr<WaylandWindows> windows_;
    WaylandSeat seat_;
    WaylandSeatHold hold_;
    SdlAudio audio_;
    bool hurried_ = false;  // input came while drawing was paced: the rest is shown at once
    bool lost_ = false;
};

WaylandBackend::WaylandBackend(std::unique_ptr<WaylandConnection> connection, ScreenLayout layout, int width,
                               int height, std::unique_ptr<WaylandWindows> windows, SdlSettings settings)
    : connection_(std::move(connection)),
      layout_(layout),
      width_(width),
      height_(height),
      onLost_(std::move(settings.onLost)),
      start_(SteadyClock::now()),
      // Pacing lets a person follow the saver's wipe; windows are shown as they are drawn.
      pacer_(width, height, windows ? 0.0 : settings.pace,
             connection_->outputs().empty() ? 0 : connection_->outputs().front()->refreshHz()),
      windows_(std::move(windows)),
      seat_(*connection_, width, height,
            [this](wl_surface* surface) { return locate(surface); }),
      hold_(connection_->inhibitManager())
{
    if (windows_) {
        seat_.onKeyboardFocus = [this](wl_surface* surface) { windows_->focused(surface); };
        seat_.onPress = [this](wl_surface* surface, std::uint32_t serial, int x, int y) {
            return windows_->pressed(surface, serial, x, y);
        };
        return;
    }
    connection_->onOutput = [this](WaylandOutput& output) { cover(output); };
    connection_->onOutputGone = [this](WaylandOutput& output) { uncover(output); };
}

WaylandBackend::~WaylandBackend()
{
    gdi::FlushBatch();
    hold_.hold(false);
    covers_.clear();
    windows_.reset();
    // The compositor lets go of whatever is left when the connection closes: nothing is waited for.
    if (!lost_)
        connection_->flush();
}

bool WaylandBackend::start(std::string& error)
{
    screen_ = gdi::Surface(width_, height_);
    if (!connection_->roundtrip()) {
        error = "the Wayland compositor closed the connection";
        return false;
    }
    return showFirst(error);
}

bool WaylandBackend::startCovered(const std::string& desktopPath, std::string& error)
{
    hold_.prepare();
    std::vector<DesktopCapture::Part> parts;
    for (const auto& output : connection_->outputs())
        if (output->described()) {
            cover(*output);
            parts.push_back({output.get(), layout_.place(output->place())});
        }
    std::unique_ptr<DesktopCapture> capture;
    std::string why = "this Wayland compositor offers no screen copy (zwlr_screencopy_manager_v1)";
    if (connection_->screencopy())
        capture = std::make_unique<DesktopCapture>(*connection_, parts);
    // One answer for both: the covers' sizes and the copies' buffers.
    if (!connection_->roundtrip()) {
        error = "the Wayland compositor closed the connection";
        return false;
    }
    bool copied = capture && capture->copy(why);
    // While the compositor copies, the screen is made.
    if (copied)
        screen_ = gdi::Surface(width_, height_);
    copied = copied && capture->finish(screen_, why);
    if (!copied)
        screen_ = StandIn(width_, height_, desktopPath, why);
    // Where a copy can be shown as it is, it is the first frame; elsewhere
    // the first frame's buffer is made now.
    for (auto& cover : covers_) {
        if (copied)
            cover->adopt(capture->takeShown(cover->output(), cover->place()));
        if (!cover->prepare(error, 1))
            return false;
    }
    return showFirst(error);
}

bool WaylandBackend::showFirst(std::string& error)
{
    for (auto& cover : covers_)
        if (!cover->show(screen_, error))
            return false;
    if (!connection_->flush()) {
        error = "the Wayland compositor closed the connection";
        return false;
    }
    // Typing and the next frames' buffers are made ready while the compositor shows these.
    seat_.prepareTyping();
    for (auto& cover : covers_)
        if (!cover->prepare(error, 2))
            return false;
    if (!connection_->roundtrip()) {
        error = "the Wayland compositor closed the connection";
        return false;
    }
    seat_.started();
    return true;
}

void WaylandBackend::cover(WaylandOutput& output)
{
    gdi::Rect place = layout_.place(output.place());
    auto same = std::find_if(covers_.begin(), covers_.end(),
                             [&output](const auto& cover) { return &cover->output() == &output; });
    if (same != covers_.end()) {
        if ((*same)->place() == place && (*same)->scale() == output.place().scale)
            return;
        covers_.erase(same);  // the output changed its place or scale: covered anew
    }
    covers_.push_back(std::make_unique<WaylandCover>(*connection_, output, place, output.place().scale));
}

void WaylandBackend::uncover(const WaylandOutput& output)
{
    std::erase_if(covers_, [&output](const auto& cover) { return &cover->output() == &output; });
}

std::optional<WaylandSeat::Placed> WaylandBackend::locate(wl_surface* surface) const
{
    for (const auto& cover : covers_)
        if (cover->surface() == surface)
            return WaylandSeat::Placed{cover->place(), static_cast<double>(cover->scale())};
    if (windows_)
        if (std::optional<WaylandWindows::Placed> placed = windows_->locate(surface))
            return WaylandSeat::Placed{placed->place, placed->factor};
    return std::nullopt;
}

bool WaylandBackend::dirty() const
{
    return (windows_ && windows_->waiting()) ||
           std::any_of(covers_.begin(), covers_.end(), [](const auto& cover) { return cover->waiting(); });
}

bool WaylandBackend::frameOutstanding() const
{
    return (windows_ && windows_->outstanding()) ||
           std::any_of(covers_.begin(), covers_.end(), [](const auto& cover) { return cover->frameOutstanding(); });
}

void WaylandBackend::present()
{
    gdi::FlushBatch();
    std::string error;
    bool shown = std::all_of(covers_.begin(), covers_.end(), [&](auto& cover) { return cover->show(screen_, error); }) &&
                 (!windows_ || windows_->show(screen_, error));
    if (!shown) {
        std::fprintf(stderr, "pockmark: %s\n", error.c_str());
        lost();
        return;
    }
    if (!connection_->flush())
        lost();
    pacer_.shown();
}

void WaylandBackend::drawn(std::int64_t pixels)
{
    if (lost_)
        return;
    // Each frame goes once the one before is shown.
    FrameWhenDue(
        pacer_, hurried_, pixels, [&] { return dirty(); }, [&] { return inputBeforeFramesShown(); },
        [&] { present(); });
}

bool WaylandBackend::inputBeforeFramesShown()
{
    auto giveUp = SteadyClock::now() + std::max(pacer_.period() * 2, std::chrono::microseconds(1000));
    while (!lost_ && frameOutstanding() && !seat_.waiting()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - SteadyClock::now());
        if (left.count() <= 0)
            break;
        dispatch(static_cast<int>(left.count()));
    }
    return seat_.waiting();
}

void WaylandBackend::catchUp()
{
    if (lost_ || !dirty())
        return;
    inputBeforeFramesShown();
    present();
}

bool WaylandBackend::dispatch(int timeoutMs)
{
    if (lost_)
        return false;
    if (!connection_->dispatch(timeoutMs)) {
        lost();
        return false;
    }
    std::erase_if(covers_, [](const auto& cover) { return cover->closed(); });
    return true;
}

std::optional<InputEvent> WaylandBackend::wait(std::optional<DWORD> deadline)
{
    hurried_ = false;
    for (;;) {
        if (lost_) {
            if (deadline) {
                std::int32_t left = static_cast<std::int32_t>(*deadline - now());
                if (left > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(left));
            }
            return std::nullopt;
        }
        if (windows_)
            if (std::optional<InputEvent> event = windows_->next())
                return event;
        if (std::optional<InputEvent> event = seat_.next())
            return event;
        if (dirty())
            present();
        // Until input, the deadline, a held key's repeat, or a frame the compositor asks for.
        int timeoutMs = -1;
        if (deadline)
            timeoutMs = std::max(static_cast<std::int32_t>(*deadline - now()), 0);
        if (auto repeat = seat_.nextRepeat()) {
            auto untilRepeat = std::chrono::duration_cast<std::chrono::milliseconds>(*repeat - SteadyClock::now());
            int repeatMs = static_cast<int>(std::max<std::int64_t>(untilRepeat.count(), 0));
            timeoutMs = timeoutMs < 0 ? repeatMs : std::min(timeoutMs, repeatMs);
        }
        if (dirty())
            timeoutMs = timeoutMs < 0 ? kLongestFrameWaitMs : std::min(timeoutMs, kLongestFrameWaitMs);
        if (!dispatch(timeoutMs))
            continue;
        if (seat_.waiting() || (windows_ && windows_->pending()))
            continue;
        if (deadline && static_cast<std::int32_t>(*deadline - now()) <= 0)
            return std::nullopt;
    }
}

void WaylandBackend::lost()
{
    if (lost_)
        return;
    lost_ = true;
    std::fprintf(stderr, "%.*s\n", static_cast<int>(kDisplayLostMessage.size()), kDisplayLostMessage.data());
    if (onLost_) {
        onLost_();
        return;
    }
    std::fflush(nullptr);
    std::_Exit(1);
}

namespace {

// Configuration: each top-level window a window of the desktop. The screen
// under them is never in view: it spans the outputs' logical layout, in
// window pixels.
std::unique_ptr<Backend> OpenWindows(std::unique_ptr<WaylandConnection> connection, SdlSettings settings,
                                     std::string& error)
{
    if (!connection->wmBase()) {
        error = "the Wayland compositor offers no xdg-shell windows";
        return nullptr;
    }
    std::optional<gdi::Rect> area;
    int outputScale = 1;
    for (const OutputPlace& place : Places(*connection)) {
        if (place.logical.empty())
            continue;
        area = area ? area->united(place.logical) : place.logical;
        outputScale = std::max(outputScale, place.scale);
    }
    if (!area) {
        error = "the Wayland compositor has no output";
        return nullptr;
    }
    int scale = settings.scale ? *settings.scale : outputScale;
    int width = std::clamp(area->width() * outputScale / scale, 1, kLargestSide);
    int height = std::clamp(area->height() * outputScale / scale, 1, kLargestSide);
    auto windows = std::make_unique<WaylandWindows>(*connection, scale, outputScale);
    auto backend = std::make_unique<WaylandBackend>(std::move(connection), ScreenLayout({}), width, height,
                                                    std::move(windows), std::move(settings));
    if (!backend->start(error))
        return nullptr;
    return backend;
}

}  // namespace

std::unique_ptr<Backend> OpenWaylandBackend(SdlSettings settings, std::string& error)
{
    std::unique_ptr<WaylandConnection> connection = WaylandConnection::Open(error);
    if (!connection)
        return nullptr;
    if (!settings.wholeScreen)
        return OpenWindows(std::move(connection), std::move(settings), error);
    ScreenLayout layout(Places(*connection));
    if (layout.width() <= 0 || layout.height() <= 0) {
        error = "the Wayland compositor has no output";
        return nullptr;
    }
    if (layout.width() > kLargestSide || layout.height() > kLargestSide) {
        error = "the screen is " + std::to_string(layout.width()) + " x " + std::to_string(layout.height()) +
                " pixels, more than the " + std::to_string(kLargestSide) + " a side that the saver can draw on";
        return nullptr;
    }
    std::string desktopPath = settings.desktopPath;
    auto backend = std::make_unique<WaylandBackend>(std::move(connection), layout, layout.width(), layout.height(),
                                                    nullptr, std::move(settings));
    if (!backend->startCovered(desktopPath, error))
        return nullptr;
    return backend;
}

}  // namespace display

#else  // no Wayland in this build

namespace display {

bool WaylandAnswers() { return false; }

std::unique_ptr<Backend> OpenWaylandBackend(SdlSettings, std::string& error)
{
    error = "this build has no Wayland display";
    return nullptr;
}

}  // namespace display

#endif
