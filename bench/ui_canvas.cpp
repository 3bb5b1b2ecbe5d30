// Cost of building a canvas's quads for a still frame (every graphic cached) against rebuilding
// every graphic, and of a pointer ray cast against a bare walk of the same canvas. The canvas is
// a settings panel of N rows, each a caption, a value display and a slider (track, fill, handle).
// The ray cast also reports its heap allocations per cast, which must be none.
#include "CountingAllocator.h"
#include "runtime/app/Application.h"
#include "runtime/core/Object.h"
#include "runtime/render/Screen.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/PointerRouter.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

using namespace runtime;
using namespace runtime::ui;

namespace {

// The application is owned here so that it lives as long as the panel, through the whole timed
// loop. The canvas and graphics pointers own nothing and are used only while the panel is in
// scope.
struct Panel {
    std::unique_ptr<Application> app;
    Canvas* canvas = nullptr;
    std::vector<Graphic*> graphics;
};

// Returns the object rather than its transform, so the caller can attach a graphic to it and also
// use it as a parent, as the slider track does.
Object& Element(Object& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin, Vector2 offsetMax) {
    Object& o = Object::Create("e", &parent.GetTransform());
    o.AddComponent<RectTransform>().Place(anchorMin, anchorMax, offsetMin, offsetMax);
    return o;
}

// Records the graphic as it is created. RebuildAll marks exactly this list dirty and the item
// counts use its size, so a graphic added any other way would escape both.
template <class G> G& Add(Panel& p, Object& o) {
    G& g = o.AddComponent<G>();
    p.graphics.push_back(&g);
    return g;
}

Panel MakePanel(int rows) {
    Panel p;
    // The process id in the directory name keeps two benchmark processes running at once from
    // sharing data.
    p.app = std::make_unique<Application>(ApplicationOptions{
        .Headless = true, .DataDirectory = std::filesystem::temp_directory_path() / ("ringside-bench-" + std::to_string(getpid()))});
    render::Screen::SetSize(1920, 1080);
    Object& root = Object::Create("canvas");
    root.AddComponent<RectTransform>();
    p.canvas = &root.AddComponent<Canvas>();
    for (int r = 0; r < rows; ++r) {
        // Row centres step down 24 units from -40: row 0 is at -40, row 1 at -64 and row 39 at
        // -976, so 40 rows still fit the 1080 high screen.
        const float y = -40.0f - 24.0f * float(r);
        Add<Text>(p, Element(root, {0, 1}, {0, 1}, {20, y - 12}, {400, y + 12})).SetText("Music volume");
        Add<Text>(p, Element(root, {1, 1}, {1, 1}, {-120, y - 12}, {-20, y + 12})).SetText("x0.83");
        Object& track = Element(root, {0, 1}, {1, 1}, {420, y - 6}, {-140, y + 6});
        Add<Image>(p, track).SetCornerRadius(6);
        // Fill and handle are children of the track and share the 0.4 anchor, so the fill ends
        // where the handle is centred. The handle is 20 by 20 with radius 10, which makes it
        // round.
        Add<Image>(p, Element(track, {0, 0}, {0.4f, 1}, {0, 0}, {0, 0})).SetCornerRadius(6);
        Add<Image>(p, Element(track, {0.4f, 0.5f}, {0.4f, 0.5f}, {-10, -10}, {10, 10})).SetCornerRadius(10);
    }
    // A row adds five graphics, so 10 rows give 50 and 40 rows give 200.
    return p;
}

void RebuildAll(benchmark::State& state) {
    Panel p = MakePanel(int(state.range(0)));
    for (auto _ : state) {
        // Marking is part of the timed work. It has to be repeated in each iteration, or later
        // ones would measure the cached path instead.
        for (Graphic* g : p.graphics) g->SetVerticesDirty();
        benchmark::DoNotOptimize(p.canvas->BuildQuads());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(p.graphics.size()));
}

// Same loop as RebuildAll without the marking. MakePanel never calls BuildQuads, so any first-time
// building falls in the first iteration and is averaged over the run.
void CachedFrame(benchmark::State& state) {
    Panel p = MakePanel(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(p.canvas->BuildQuads());
    state.SetItemsProcessed(state.iterations() * std::int64_t(p.graphics.size()));
}

void BareWalk(benchmark::State& state) {
    Panel p = MakePanel(int(state.range(0)));
    for (auto _ : state) {
        int visited = 0;
        p.canvas->Walk([&](const CanvasElement&) { ++visited; });
        // Consuming the count keeps the compiler from dropping the walk as unused work.
        benchmark::DoNotOptimize(visited);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(p.graphics.size()));
}

void PointerRaycast(benchmark::State& state) {
    Panel p = MakePanel(int(state.range(0)));
    // Read after the panel is built, so that setup allocations stay out of the difference.
    const long before = bench::Allocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(PointerRouter::Raycast({700, 1000}));
    // kAvgIterations divides the difference by the iteration count: 500 allocations over 1000
    // casts would show as 0.5.
    state.counters["allocs"] = benchmark::Counter(double(bench::Allocations.load() - before), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * std::int64_t(p.graphics.size()));
}

// The arguments become part of the run names, such as "RebuildAll/10". The table in main looks up
// 10 and 40 by name, so change both places together.
BENCHMARK(RebuildAll)->Arg(10)->Arg(40);
BENCHMARK(CachedFrame)->Arg(10)->Arg(40);
BENCHMARK(BareWalk)->Arg(10)->Arg(40);
BENCHMARK(PointerRaycast)->Arg(10)->Arg(40);

/// Keeps each run's real time per iteration (µs) by its full name ("CachedFrame/40").
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // The adjusted time is in the run's own unit. Dividing by the units per second gives
        // seconds, then 1e6 gives microseconds: 2500 ns / 1e9 * 1e6 = 2.5.
        for (const Run& run : runs)
            micros[run.benchmark_name()] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
    }
    std::map<std::string, double> micros;
};

// The last two fields hold benchmark function names without the row argument, which main appends.
// They must match the registered names exactly.
struct Comparison {
    const char* what;
    const char* baseline;
    const char* ours;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TableReporter table;
    benchmark::RunSpecifiedBenchmarks(&table);
    const Comparison comparisons[] = {{"still frame vs full rebuild", "RebuildAll", "CachedFrame"},
                                      {"pointer ray cast vs bare walk", "BareWalk", "PointerRaycast"}};
    std::printf("\n| measure | rows | baseline (us) | ours (us) | ours / baseline |\n|---|---|---|---|---|\n");
    for (const Comparison& c : comparisons)
        for (const char* rows : {"10", "40"}) {
            const auto base = table.micros.find(std::string(c.baseline) + "/" + rows);
            const auto mine = table.micros.find(std::string(c.ours) + "/" + rows);
            // A command-line filter can leave out either side, and a ratio needs both, so such a
            // row is skipped.
            if (base == table.micros.end() || mine == table.micros.end()) continue;
            // A ratio below 1 means the second benchmark is faster: 2 us against 8 us prints 0.25.
            std::printf("| %s | %s | %.1f | %.1f | %.2f |\n", c.what, rows, base->second, mine->second, mine->second / base->second);
        }
    benchmark::Shutdown();
    return 0;
}
