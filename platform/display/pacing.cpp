/*
 * Turns a pace into a pixel budget per frame and counts drawing against it. The caller reports
 * areas through drawn(), waits out untilNextFrame(), then calls shown(); until then drawn() keeps
 * returning true for further pixels.
 */
#include "pacing.h"

#include <algorithm>
#include <cmath>

namespace display {

namespace {

std::int64_t Budget(int width, int height, double screensPerSecond, int refreshHz)
{
    // Written as a negation so that NaN also means no pacing.
    if (!(screensPerSecond > 0) || width <= 0 || height <= 0)
        return 0;
    double perFrame = std::ceil(static_cast<double>(width) * height * screensPerSecond / refreshHz);
    // A pace so high that no frame could hold it is the same as no pacing.
    constexpr double kLargest = 1e18;
    if (!(perFrame < kLargest))
        return 0;
    return std::max<std::int64_t>(static_cast<std::int64_t>(perFrame), 1);
}

}  // namespace

Pacer::Pacer(int width, int height, double screensPerSecond, int refreshHz)
{
    int hz = refreshHz > 0 ? refreshHz : kDefaultRefreshHz;
    budget_ = Budget(width, height, screensPerSecond, hz);
    // Rounded to the nearest microsecond: 60 Hz gives 1000030 / 60 = 16667.
    period_ = std::chrono::microseconds((1000000 + hz / 2) / hz);
}

bool Pacer::drawn(std::int64_t area)
{
    if (budget_ == 0 || area <= 0)
        return false;
    drawnSinceFrame_ += area;
    return drawnSinceFrame_ >= budget_;
}

std::chrono::microseconds Pacer::untilNextFrame(std::chrono::microseconds sinceLastFrame) const
{
    return std::max(period_ - sinceLastFrame, std::chrono::microseconds(0));
}

}  // namespace display
