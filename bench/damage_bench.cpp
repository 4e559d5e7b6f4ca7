// The damage list's cost per pixel added, from a hole's few hundred small
// pieces to a hundred times as many, and for a wipe frame's tall columns:
// it stays the same whatever the number of pieces already kept.
#include "display/sdl_damage.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Pieces along jagged lines over 1920 x 1080, two or three pixels each, as a
// crack's runs come: each one after the other, apart from the one before.
std::vector<gdi::Rect> CrackRuns(int count)
{
    std::vector<gdi::Rect> runs;
    int x = 0;
    int y = 0;
    for (int i = 0; i < count; ++i) {
        runs.push_back(gdi::Rect{x, y, x + 2, y + 1 + i % 2});
        x = (x + 3) % 1917;
        y = (y + 2 + (x == 0 ? 7 : 0)) % 1078;
    }
    return runs;
}

// The restore's columns, two pixels wide and the screen's height, side by side.
std::vector<gdi::Rect> RestoreColumns(int count)
{
    std::vector<gdi::Rect> columns;
    for (int i = 0; i < count; ++i) {
        const int left = 960 - 2 * (i + 1) - (i % 2 ? 0 : 400);
        columns.push_back(gdi::Rect{left, 0, left + 2, 1080});
    }
    return columns;
}

void Measure(benchmark::State& state, const std::vector<gdi::Rect>& pieces)
{
    std::int64_t pixels = 0;
    for (const gdi::Rect& r : pieces)
        pixels += static_cast<std::int64_t>(r.width()) * r.height();
    display::DamageList damage(display::DamageList::kClipListLimit * 64);
    for (auto _ : state) {
        for (const gdi::Rect& r : pieces)
            damage.add(r);
        benchmark::DoNotOptimize(damage.rects().data());
        damage.clear();
    }
    state.SetItemsProcessed(state.iterations() * pixels);
}

void BM_DamageCrackRuns(benchmark::State& state) { Measure(state, CrackRuns(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_DamageCrackRuns)->Arg(600)->Arg(6000)->Arg(60000);

void BM_DamageColumns(benchmark::State& state) { Measure(state, RestoreColumns(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_DamageColumns)->Arg(24)->Arg(240);

}  // namespace
