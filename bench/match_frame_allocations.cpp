// Heap allocations of a steady match frame: frames 1000 to 2000 of headless bot-vs-bot rounds
// kept fighting for the whole window (SustainedFight.h), the first three seeds whose fight
// lasts. Prints the mean over every measured frame as `allocations per frame: X`, with the
// worst single frame beside it.
#include "CountingAllocator.h"
#include "SustainedFight.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace {

constexpr long FirstFrame = 1000, LastFrame = 2000;
constexpr int Rounds = 3;

struct Window {
    long Frames = 0, Allocations = 0, WorstFrame = 0;
};

Window g_total;
std::string g_seeds;

Window MeasureWindow(bench::SustainedFight& fight) {
    while (fight.Frames() < FirstFrame) fight.Frame();
    Window window;
    while (fight.Frames() < LastFrame && fight.Fighting()) {
        const long before = bench::Allocations.load();
        fight.Frame();
        const long made = bench::Allocations.load() - before;
        ++window.Frames;
        window.Allocations += made;
        window.WorstFrame = std::max(window.WorstFrame, made);
    }
    return window;
}

void BM_SteadyMatchFrames(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& [seed, window] : bench::LastingFights(Rounds, MeasureWindow)) {
            g_total.Frames += window.Frames;
            g_total.Allocations += window.Allocations;
            g_total.WorstFrame = std::max(g_total.WorstFrame, window.WorstFrame);
            g_seeds += (g_seeds.empty() ? "" : ", ") + std::to_string(seed);
            state.counters["allocs/frame, seed " + std::to_string(seed)] =
                static_cast<double>(window.Allocations) / static_cast<double>(window.Frames);
        }
    }
    state.counters["worst_frame"] = static_cast<double>(g_total.WorstFrame);
}
BENCHMARK(BM_SteadyMatchFrames)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_total.Frames == 0) return 1;
    fmt::print("\nframes {} to {} of sustained bot-vs-bot rounds, seeds {}: {} frames\n", FirstFrame, LastFrame, g_seeds,
               g_total.Frames);
    fmt::print("allocations per frame: {:.2f} (worst frame {})\n",
               static_cast<double>(g_total.Allocations) / static_cast<double>(g_total.Frames), g_total.WorstFrame);
}
