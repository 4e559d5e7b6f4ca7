// The effect's speed: one hole, and one wipe beside plain memory operations on
// a frame of the same size, so that the wipe's cost can be read as a multiple
// of memory bandwidth.
#include "effect/effect.h"
#include "effect/random.h"

#include "saver/effect_screen.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

std::size_t FrameBytes(const benchmark::State& state)
{
    return static_cast<std::size_t>(state.range(0)) * static_cast<std::size_t>(state.range(1)) * sizeof(gdi::Pixel);
}

// One hole with its cracks, sound off.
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

// The black-out and the restore of the whole screen from the snapshot.
void BM_Wipe(benchmark::State& state)
{
    EffectScreen scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
    scene.paintDesktop();
    scene.takeSnapshot();
    for (auto _ : state)
        BlackOutAndRestore(scene.window());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FrameBytes(state)));
}
BENCHMARK(BM_Wipe)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

// Filling one frame, the least a black-out can cost.
void BM_FrameMemset(benchmark::State& state)
{
    std::vector<gdi::Pixel> frame(FrameBytes(state) / sizeof(gdi::Pixel), 1);
    for (auto _ : state) {
        std::memset(frame.data(), 0, FrameBytes(state));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FrameBytes(state)));
}
BENCHMARK(BM_FrameMemset)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

// Copying one frame, the least a restore can cost.
void BM_FrameMemcpy(benchmark::State& state)
{
    const std::vector<gdi::Pixel> source(FrameBytes(state) / sizeof(gdi::Pixel), 1);
    std::vector<gdi::Pixel> frame(source.size(), 0);
    for (auto _ : state) {
        std::memcpy(frame.data(), source.data(), FrameBytes(state));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FrameBytes(state)));
}
BENCHMARK(BM_FrameMemcpy)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
