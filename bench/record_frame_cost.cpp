// What screen recording costs a frame: a bot-vs-bot match in a 1280x720 window (run under
// xvfb-run: llvmpipe), the same stretch of the match with and without recording, in one run.
// Fixed 1/60 s frames keep both runs on the same match; the recorder takes every other frame.
#include "game/platform/AndroidUtils.h"
#include "runtime/app/Application.h"
#include "runtime/core/SceneManager.h"
#include "runtime/core/Time.h"
#include "runtime/device/DeviceActivity.h"
#include "scenes/Scenes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr float kFrame = 1.0f / 60.0f;  // s
double baselineFps = 0;

void BM_MatchFrame(benchmark::State& state) {
    const bool recording = state.range(0) != 0;
    const auto folder = std::filesystem::temp_directory_path() / ("ringside-bench-record-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    runtime::render::WindowOptions window;
    window.VSync = false;
    std::unique_ptr<runtime::Application> app;
    try {
        app = std::make_unique<runtime::Application>(runtime::ApplicationOptions{.Headless = false, .DataDirectory = folder}, window);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    Scenes::RegisterAll({.BotVsBot = true});
    runtime::SceneManager::LoadScene("Game");
    app->RunFrames(40, kFrame);  // bootstrap done, shaders compiled, buffers grown
    runtime::Time::SetTargetFrameRate(-1);
    if (recording) AndroidUtils::Instance->PrepareRecorder();
    app->Frame(kFrame);  // the recorder is armed a frame after it is asked
    if (recording) AndroidUtils::Instance->StartRecording();
    long frames = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        app->Frame(kFrame);
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const double fps = double(frames) / seconds;
    state.counters["fps"] = fps;
    if (!recording) baselineFps = fps;
    if (recording && baselineFps > 0) state.counters["fps_vs_playing"] = fps / baselineFps;
    if (recording) {
        state.counters["dropped"] = double(runtime::device::DeviceActivity::Current()->DroppedFrames());
        AndroidUtils::Instance->StopRecording();
    }
    app.reset();
    std::filesystem::remove_all(folder);
}

}  // namespace

// Argument: 0 plays, 1 plays and records. The same number of frames each, so the same match.
BENCHMARK(BM_MatchFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

BENCHMARK_MAIN();
