// The effect's speed: one hole against a bare rasterizer of the same hole,
// and one wipe against plain memory operations on a frame of the same size,
// so that each cost can be read as a multiple of its least possible one.
#include "effect/effect.h"
#include "effect/hole_plan.h"
#include "effect/random.h"

#include "gdi/batch.h"
#include "saver/effect_screen.h"
#include "saver/paced_screen.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::size_t FrameBytes(const benchmark::State& state)
{
    return static_cast<std::size_t>(state.range(0)) * static_cast<std::size_t>(state.range(1)) * sizeof(gdi::Pixel);
}

// One hole with its cracks, sound off, trace off.
void BM_DrawHole(benchmark::State& state)
{
    EffectScreen scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
    scene.paintDesktop();
    effect::srand(1);
    for (auto _ : state)
        DrawHole(scene.window());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawHole)->Args({640, 480})->Args({1920, 1080});

// The same holes drawn straight into a frame, with no platform between:
// the disc's rows and each crack's segments by the line rule, each pixel
// checked against the frame's edges.
class BareHole {
public:
    BareHole(int width, int height) : width_(width), height_(height), frame_(std::size_t(width) * height)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                frame_[std::size_t(y) * width + x] = EffectScreen::DesktopPixel(x, y);
    }

    void draw(const HolePlan& plan)
    {
        // Columns l + a to l + b of each row of the 12 x 12 disc.
        static constexpr int kDisc[12][2] = {{4, 7},  {2, 9},  {1, 10}, {1, 10}, {0, 11}, {0, 11},
                                             {0, 11}, {0, 11}, {1, 10}, {1, 10}, {2, 9},  {4, 7}};
        const int left = plan.centre.x - 6;
        const int top = plan.centre.y - 6;
        for (int row = 0; row < 12; ++row)
            for (int x = left + kDisc[row][0]; x <= left + kDisc[row][1]; ++x)
                put(x, top + row);
        for (const CrackPath& crack : plan.cracks)
            for (std::size_t i = 1; i < crack.size(); ++i)
                segment(crack[i - 1], crack[i]);
    }

    const std::vector<gdi::Pixel>& frame() const { return frame_; }

private:
    void put(int x, int y)
    {
        if (static_cast<unsigned>(x) < static_cast<unsigned>(width_) && static_cast<unsigned>(y) < static_cast<unsigned>(height_))
            frame_[std::size_t(y) * width_ + x] = 0;
    }

    // One pixel per step of the major axis, the minor coordinate rounded half
    // toward minus infinity, the last point left out.
    void segment(POINT from, POINT to)
    {
        const int dx = to.x - from.x;
        const int dy = to.y - from.y;
        const bool xMajor = std::abs(dx) >= std::abs(dy);
        const int steps = xMajor ? std::abs(dx) : std::abs(dy);
        const int dMinor = xMajor ? dy : dx;
        const int step = (xMajor ? dx : dy) > 0 ? 1 : -1;
        int major = xMajor ? from.x : from.y;
        const int minor0 = xMajor ? from.y : from.x;
        // minor = minor0 + ceil((2 dMinor t - steps) / (2 steps)), kept incrementally.
        const int den = 2 * steps;
        int q = 0;
        int r = steps;  // q * den - (0 - steps)
        while (r - den >= 0) { ++q; r -= den; }
        for (int t = 0; t < steps; ++t, major += step) {
            if (xMajor)
                put(major, minor0 + q);
            else
                put(minor0 + q, major);
            r -= 2 * dMinor;
            if (r < 0) { ++q; r += den; }
            else if (r >= den) { --q; r -= den; }
        }
    }

    int width_;
    int height_;
    std::vector<gdi::Pixel> frame_;
};

void BM_BareHole(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    BareHole bare(width, height);
    HolePlan plan{};
    {
        // The same hole as DrawHole's, pixel for pixel.
        EffectScreen scene(width, height, false);
        scene.paintDesktop();
        effect::srand(1);
        DrawHole(scene.window());
        effect::srand(1);
        PlanHole(static_cast<std::int16_t>(width), static_cast<std::int16_t>(height), plan);
        bare.draw(plan);
        if (scene.screen().pixels() != bare.frame()) {
            state.SkipWithError("the bare hole differs from DrawHole's");
            return;
        }
    }
    effect::srand(1);
    for (auto _ : state) {
        PlanHole(static_cast<std::int16_t>(width), static_cast<std::int16_t>(height), plan);
        bare.draw(plan);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareHole)->Args({640, 480})->Args({1920, 1080});

// The black-out and the restore of the whole screen from the snapshot, unpaced, all of it applied.
void BM_Wipe(benchmark::State& state)
{
    EffectScreen scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
    scene.paintDesktop();
    scene.takeSnapshot();
    for (auto _ : state) {
        BlackOutAndRestore(scene.window());
        gdi::FlushBatch();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FrameBytes(state)));
}
BENCHMARK(BM_Wipe)->Args({1920, 1080})->Args({3840, 2160})->Args({7680, 4320})->Unit(benchmark::kMillisecond);

// The wipe as the real display paces it, about 46 frames at 1920 x 1080,
// each applied and its damage list made into the rectangles to upload: the
// platform's share of a paced wipe (the display's own upload aside).
void BM_PacedWipe(benchmark::State& state)
{
    EffectScreen scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
    scene.paintDesktop();
    scene.takeSnapshot();
    PacedScreen paced(display::DamageList::kClipListLimit, false);
    for (auto _ : state) {
        BlackOutAndRestore(scene.window());
        paced.show();
    }
    state.counters["frames"] = benchmark::Counter(paced.shownFrames, benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FrameBytes(state)));
}
BENCHMARK(BM_PacedWipe)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

// Filling one frame and copying another over it: the least a black-out and a restore can cost.
void BM_FrameMemsetMemcpy(benchmark::State& state)
{
    const std::vector<gdi::Pixel> source(FrameBytes(state) / sizeof(gdi::Pixel), 1);
    std::vector<gdi::Pixel> frame(source.size(), 0);
    for (auto _ : state) {
        std::memset(frame.data(), 0, FrameBytes(state));
        benchmark::ClobberMemory();
        std::memcpy(frame.data(), source.data(), FrameBytes(state));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FrameBytes(state)));
}
BENCHMARK(BM_FrameMemsetMemcpy)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Args({7680, 4320})
    ->Unit(benchmark::kMillisecond);

}  // namespace
