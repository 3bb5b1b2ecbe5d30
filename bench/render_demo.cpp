// Frame cost of the "RenderDemo" scene in a 1280x720 window (run under xvfb-run: llvmpipe),
// against an empty window's frame measured in the same run. Real time is the frame rate a
// player sees; CPU time is the main thread's share (the rasteriser's threads are not in it).
// Also counts heap allocations per frame once the scene has warmed up.
#include "runtime/app/Application.h"
#include "runtime/core/SceneManager.h"
#include "runtime/core/Time.h"
#include "runtime/render/Renderer.h"
#include "scenes/Scenes.h"

#include "CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

void RunScene(benchmark::State& state, const char* scene) {
    const auto folder = std::filesystem::temp_directory_path() / ("ringside-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    runtime::render::WindowOptions window;
    window.VSync = false;
    window.Samples = int(state.range(0));
    std::unique_ptr<runtime::Application> app;
    try {
        app = std::make_unique<runtime::Application>(runtime::ApplicationOptions{.Headless = false, .DataDirectory = folder}, window);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    Scenes::RegisterAll();
    runtime::SceneManager::LoadScene(scene);
    app->RunFrames(20, 1.0f / 60);  // shaders compiled, probe captured, buffers grown
    runtime::Time::SetTargetFrameRate(-1);  // measure, do not limit (the clock asked for 300)
    const long before = bench::Allocations.load();
    long frames = 0;
    for (auto _ : state) {
        app->Frame(1.0f / 60);
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["allocs/frame"] = double(bench::Allocations.load() - before) / double(frames ? frames : 1);
    state.counters["draws"] = runtime::render::Renderer::Instance()->DrawCalls();
    app.reset();
    std::filesystem::remove_all(folder);
}

void BM_EmptyWindowFrame(benchmark::State& state) { RunScene(state, "Empty"); }
void BM_RenderDemoFrame(benchmark::State& state) { RunScene(state, "RenderDemo"); }

// Argument: multisampling of the window (0 or 4 samples).
BENCHMARK(BM_EmptyWindowFrame)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_RenderDemoFrame)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
