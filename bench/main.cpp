// Runs every benchmark, then prints each cost that has a bound as a ratio to
// its least possible cost, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// The console output, and each benchmark's time per iteration in nanoseconds.
class Recorder : public benchmark::ConsoleReporter {
public:
    // Failed runs and aggregates such as means are not recorded, and a later run of the same name
    // replaces the earlier one. The base class still prints them all.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The multipliers are units per second, so 2.5 ms becomes 2.5 * 1e9 / 1e3 = 2,500,000 ns.
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                nanoseconds[run.benchmark_name()] =
                    run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                    benchmark::GetTimeUnitMultiplier(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> nanoseconds;
};

// One ratio to report: the time of measured divided by that of against, held to at most the given
// bound.
struct Bound {
    const char* what;
    std::string measured;
    std::string against;
    double most;
};

}  // namespace

int main(int argc, char** argv)
{
    // Initialize takes the flags it knows out of argv, so whatever is left is unrecognised and
    // ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();

    // The names serve as map keys, so they must match the registered function and its arguments
    // exactly.
    const Bound bounds[] = {
        {"wipe / (memset + memcpy), 1920 x 1080", "BM_Wipe/1920/1080", "BM_FrameMemsetMemcpy/1920/1080", 3.0},
        {"wipe / (memset + memcpy), 3840 x 2160", "BM_Wipe/3840/2160", "BM_FrameMemsetMemcpy/3840/2160", 3.0},
        {"wipe / (memset + memcpy), 7680 x 4320", "BM_Wipe/7680/4320", "BM_FrameMemsetMemcpy/7680/4320", 3.0},
        {"DrawHole / bare rasterizer, 640 x 480", "BM_DrawHole/640/480", "BM_BareHole/640/480", 1.5},
        {"DrawHole / bare rasterizer, 1920 x 1080", "BM_DrawHole/1920/1080", "BM_BareHole/1920/1080", 1.5},
    };
    std::printf("\n%-42s %12s %12s %8s %8s\n", "ratio", "measured", "least", "ratio", "bound");
    for (const Bound& bound : bounds) {
        auto measured = recorder.nanoseconds.find(bound.measured);
        auto against = recorder.nanoseconds.find(bound.against);
        // A benchmark that failed has no entry either, as when the bare hole differs from
        // DrawHole's.
        if (measured == recorder.nanoseconds.end() || against == recorder.nanoseconds.end())
            continue;  // filtered out of this run
        double ratio = measured->second / against->second;
        // Nanoseconds are printed as microseconds. With a bound of 3.0, 6 ms against 2 ms gives
        // 3.00x and still counts as within.
        std::printf("%-42s %10.1f us %10.1f us %7.2fx %7.1fx %s\n", bound.what, measured->second / 1e3,
                    against->second / 1e3, ratio, bound.most, ratio <= bound.most ? "within" : "OVER");
    }
    // A ratio marked OVER is only printed and leaves the exit status at 0.
    return 0;
}
