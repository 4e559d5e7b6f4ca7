// The effect's screen as the real display keeps it: fills and copies held
// back, frames paced as on a 60 Hz display, and what changed kept in a damage
// list, whose rectangles each frame uploads. Each frame is recorded beside
// the pixels that really changed since the frame before.
#pragma once

#include "display/pacing.h"
#include "display/sdl_damage.h"
#include "gdi/batch.h"
#include "gdi/screen.h"

#include <cstdint>
#include <vector>

class PacedScreen : public gdi::Screen {
public:
    // One frame's upload.
    struct Frame {
        std::int64_t changed = 0;  // pixels that differ from the frame before
        std::int64_t sent = 0;     // pixels in the rectangles uploaded
        std::int64_t missed = 0;   // changed pixels outside them
        std::size_t rects = 0;
    };

    // Takes the place of the screen in force, on its pixels, until it goes.
    // With compare off, frames are only counted (for benchmarks).
    PacedScreen(std::size_t rectLimit, bool compare)
        : previous_(gdi::CurrentScreen()),
          pixels_(previous_->surface()),
          pacer_(pixels_.width(), pixels_.height(), display::kDefaultPace, display::kDefaultRefreshHz),
          damage_(rectLimit),
          compare_(compare)
    {
        gdi::SetScreen(this);
        if (compare_)
            shown_ = pixels_;
    }
    ~PacedScreen() override { gdi::SetScreen(previous_); }
    PacedScreen(const PacedScreen&) = delete;
    PacedScreen& operator=(const PacedScreen&) = delete;

    gdi::Surface& surface() override { return pixels_; }
    void damage(const gdi::Rect& area) override { damage_.add(area.intersected(pixels_.bounds())); }
    void drawn(std::int64_t pixels) override
    {
        if (pacer_.drawn(pixels))
            show();
    }
    bool batchesBlits() const override { return true; }

    // Applies what is held back and uploads what changed, as a frame does;
    // a frame in which nothing changed is not shown.
    void show()
    {
        gdi::FlushBatch();
        pacer_.shown();
        if (damage_.empty())
            return;
        ++shownFrames;
        const std::vector<gdi::Rect>& rects = damage_.rects();
        if (compare_)
            record(rects);
        damage_.clear();
    }

    std::vector<Frame> frames;
    int shownFrames = 0;

private:
    void record(const std::vector<gdi::Rect>& rects)
    {
        std::vector<bool> sent(static_cast<std::size_t>(pixels_.width()) * pixels_.height(), false);
        Frame frame;
        frame.rects = rects.size();
        for (const gdi::Rect& r : rects)
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) {
                    auto bit = sent[static_cast<std::size_t>(y) * pixels_.width() + x];
                    frame.sent += !bit;
                    bit = true;
                }
        for (int y = 0; y < pixels_.height(); ++y)
            for (int x = 0; x < pixels_.width(); ++x)
                if (pixels_.pixel(x, y) != shown_.pixel(x, y)) {
                    ++frame.changed;
                    frame.missed += !sent[static_cast<std::size_t>(y) * pixels_.width() + x];
                    shown_.setPixel(x, y, pixels_.pixel(x, y));
                }
        frames.push_back(frame);
    }

    gdi::Screen* previous_;
    gdi::Surface& pixels_;
    display::Pacer pacer_;
    display::DamageList damage_;
    bool compare_;
    gdi::Surface shown_;  // what the frames so far showed
};
