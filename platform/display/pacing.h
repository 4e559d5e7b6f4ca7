// How fast drawing may go on a real display, so that a person sees it happen.
//
// The rule: drawing may change `budget` pixels per frame, where
//
//     budget = screen width x height x pace / refresh rate
//
// and pace is in screens per second (POCKMARK_PACE, default 3; 0 turns
// pacing off). When the area drawn since the last frame reaches the budget,
// the frame is shown, one refresh period after the one before at the
// earliest, and drawing goes on only then.
//
// The saver's wipe changes about 2.7 screens' worth of pixels on a 4:3
// screen and 2.9 on a 16:9 one (its black-out paints the frame's rows and
// columns, its restore the rings), whatever the resolution, so at the default
// pace it takes about 0.9 s at 640 x 480 and 1 s at 1920 x 1080 or
// 3840 x 2160. A hole changes a few thousand pixels, less than one frame's
// budget on any screen of 640 x 480 or more, so it is not slowed down.
//
// Frames are never shown more often than the refresh rate, paced or not.
#pragma once

#include "../gdi/batch.h"

#include <chrono>
#include <cstdint>

namespace display {

constexpr double kDefaultPace = 3.0;
// Used when the display does not say its refresh rate.
constexpr int kDefaultRefreshHz = 60;

class Pacer {
public:
    // refreshHz <= 0 means the display did not say; screensPerSecond <= 0 is no pacing.
    Pacer(int width, int height, double screensPerSecond, int refreshHz);

    // Pixels that may change per frame; 0 when drawing is not paced.
    std::int64_t budget() const { return budget_; }
    // The time between two frames.
    std::chrono::microseconds period() const { return period_; }

    // Counts pixels just drawn; true when the budget is reached and a frame is due.
    bool drawn(std::int64_t area);
    // A frame was shown: the count starts again.
    void shown() { drawnSinceFrame_ = 0; }

    // How long to wait before the next frame may be shown, given how long ago
    // the last one was.
    std::chrono::microseconds untilNextFrame(std::chrono::microseconds sinceLastFrame) const;

private:
    std::int64_t budget_ = 0;
    std::chrono::microseconds period_;
    std::int64_t drawnSinceFrame_ = 0;
};

// A real display's answer to `pixels` just drawn: nothing until the budget
// is reached; then no frame when nothing changed (`dirty` tells, once what
// is held back is applied: the wipe's black laid on black changes nothing),
// none but `hurried` when input comes while the frame waits its turn
// (whoever ends the saver need not wait for the pace), and else `present`.
template <typename Dirty, typename InputFirst, typename Present>
void FrameWhenDue(Pacer& pacer, bool& hurried, std::int64_t pixels, Dirty dirty, InputFirst inputFirst,
                  Present present)
{
    if (hurried || !pacer.drawn(pixels))
        return;
    gdi::FlushBatch();
    if (!dirty()) {
        pacer.shown();
        return;
    }
    if (inputFirst()) {
        hurried = true;
        return;
    }
    present();
}

}  // namespace display
