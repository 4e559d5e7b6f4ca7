// The floor of the saver's figures: a client that shows the same things as
// the saver with the least work they need, on the saver's schedule.
//
//   pockmark-floor [--holes N] [--frame-ms MS]
//
// It reads the desktop into a shared-memory image, maps a window over the
// whole screen and uploads it whole (the first frame). Then once a second it
// draws a hole's worth of changed pixels and uploads just those in one
// clipped request; every (N + 1)th second (N = 5) it changes the screen twice
// over in 46 frames, MS (16) apart: black row bands down the screen, then
// the desktop back in the same bands, one upload a frame. A pointer move, a
// button or a key unmaps the window and ends it.
#include "hole_shape.h"
#include "x_screen.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWipeFrames = 46;

// The window's events: whether input asked the client to end, and whether
// the server has finished reading the shared image.
class Events {
public:
    explicit Events(const measure::Connection& connection) : connection_(connection) {}

    bool quit() const { return quit_; }

    // Waits until the time given, or until input comes.
    void waitUntil(Clock::time_point when)
    {
        for (;;) {
            drain();
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now()).count();
            if (quit_ || left <= 0)
                return;
            pollfd connection{ConnectionNumber(connection_.get()), POLLIN, 0};
            poll(&connection, 1, static_cast<int>(left));
        }
    }

    // Waits until the upload in flight is complete, so that the image may change.
    void waitForUpload()
    {
        drain();
        while (uploading_ && !quit_) {
            pollfd connection{ConnectionNumber(connection_.get()), POLLIN, 0};
            poll(&connection, 1, -1);
            drain();
        }
    }

    void uploaded() { uploading_ = true; }

private:
    void drain()
    {
        Display* display = connection_.get();
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            switch (event.type) {
            case MotionNotify:  // any travel ends it, as the least the saver must notice
            case ButtonPress:   // so does a button
            case KeyPress:      // and a key
                quit_ = true;
                break;
            default:  // the completion of the upload in flight
                if (event.type == connection_.shmEventBase() + ShmCompletion)
                    uploading_ = false;
                break;
            }
        }
    }

    const measure::Connection& connection_;
    bool quit_ = false;
    bool uploading_ = false;
};

// A centre for the next hole, from a small linear congruential generator.
int NextCentre(unsigned& seed, int size)
{
    seed = seed * 1103515245u + 12345u;
    const int reach = std::min(measure::kHoleReach, size / 2);
    return reach + static_cast<int>((seed >> 16) % static_cast<unsigned>(std::max(1, size - 2 * reach)));
}

int Run(int holes, int frameMs)
{
    const measure::Connection connection;
    Display* display = connection.get();
    const int width = connection.width(), height = connection.height();
    measure::SharedImage image(connection, width, height);
    image.read(connection.root());
    measure::ScreenWindow window(connection);
    Events events(connection);
    XMapRaised(display, window.get());
    std::vector<XRectangle> rectangles{XRectangle{0, 0, static_cast<unsigned short>(width), static_cast<unsigned short>(height)}};
    measure::Upload(connection, window, image, rectangles);
    events.uploaded();
    const Clock::time_point shown = Clock::now();

    // The desktop that the wipe brings back, taken while the first frame goes out.
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<std::uint32_t> desktop(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(&desktop[static_cast<size_t>(y) * static_cast<size_t>(width)], image.row(y), rowBytes);

    const std::vector<measure::Span> shape = measure::HoleShape();
    std::vector<measure::Span> spans;
    unsigned seed = 1;
    for (int tick = 1; !events.quit(); ++tick) {
        const Clock::time_point due = shown + std::chrono::seconds(tick);
        events.waitUntil(due);
        events.waitForUpload();
        if (events.quit())
            break;
        if (tick % (holes + 1) != 0) {
            const int x = NextCentre(seed, width);
            measure::PlaceHole(shape, x, NextCentre(seed, height), width, height, spans);
            rectangles.clear();
            for (const measure::Span& span : spans) {
                std::fill_n(image.row(span.y) + span.x, span.width, 0u);
                rectangles.push_back(XRectangle{static_cast<short>(span.x), static_cast<short>(span.y), static_cast<unsigned short>(span.width), 1});
            }
            measure::Upload(connection, window, image, rectangles);
            events.uploaded();
            continue;
        }
        // Black bands down the screen, then the desktop back in the same bands.
        constexpr int kBands = kWipeFrames / 2;
        for (int frame = 0; frame < kWipeFrames && !events.quit(); ++frame) {
            if (frame)
                events.waitUntil(due + std::chrono::milliseconds(frame * frameMs));
            events.waitForUpload();
            if (events.quit())
                break;
            const int band = frame % kBands;
            const int top = band * height / kBands, bottom = (band + 1) * height / kBands;
            for (int y = top; y < bottom; ++y) {
                if (frame < kBands)
                    std::memset(image.row(y), 0, rowBytes);
                else
                    std::memcpy(image.row(y), &desktop[static_cast<size_t>(y) * static_cast<size_t>(width)], rowBytes);
            }
            rectangles.assign({XRectangle{0, static_cast<short>(top), static_cast<unsigned short>(width), static_cast<unsigned short>(bottom - top)}});
            measure::Upload(connection, window, image, rectangles);
            events.uploaded();
        }
    }
    XUnmapWindow(display, window.get());
    XFlush(display);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    int holes = 5;
    int frameMs = 16;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if ((option == "--holes" || option == "--frame-ms") && i + 1 < argc) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (*end || value < 1 || value > 1000) {
                std::fprintf(stderr, "pockmark-floor: %s takes a number from 1 to 1000\n", option.c_str());
                return 2;
            }
            (option == "--holes" ? holes : frameMs) = static_cast<int>(value);
        } else {
            std::fprintf(stderr, "usage: pockmark-floor [--holes N] [--frame-ms MS]\n");
            return 2;
        }
    }
    try {
        return Run(holes, frameMs);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pockmark-floor: %s\n", error.what());
        return 2;
    }
}
