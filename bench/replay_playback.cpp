// Replay figures for a 60 s bot fight recorded at one frame per 0.01 s step: bytes per frame in
// memory against the packed recorded fields, the saved file's size, and the cost of one
// playback frame against one live frame of the same match (the baseline, same run).
#include "game/frame/Clock.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayManager.h"
#include "game/settings/SettingsManager.h"
#include "runtime/app/Application.h"
#include "runtime/core/SceneManager.h"
#include "runtime/core/Time.h"
#include "scenes/Scenes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

using Assets::Scripts::ReplayFile;
using Assets::Scripts::ReplayManager;

namespace {

// main plays a bot fight without a window, records it, times one encoding and prints the size
// table, then runs three benchmarks on the same application. They share app and the replay
// manager, so order matters: live frames are measured before PlaybackFrame starts playback, and
// PlaybackStepAlone relies on that playback having been started.
constexpr float Step = 0.01f;
constexpr long RoundFrames = 6000;  // 60 s of game time

// Not owned: main's unique_ptr holds the application, and this is set before any frame runs.
runtime::Application* app = nullptr;

ReplayManager& Manager() { return *ReplayManager::Instance; }

void LiveFrame(benchmark::State& state) {
    for (auto _ : state) app->Frame(Step);
}

void PlaybackFrame(benchmark::State& state) {
    // The library picks the iteration count, which may exceed the 6000 recorded frames, so the
    // replay is set to loop.
    Manager().LoopReplay = true;
    Manager().StartPlaying();
    for (auto _ : state) app->Frame(Step);
}

void PlaybackStepAlone(benchmark::State& state) {
    // Calls the manager's update directly, without the rest of the application's frame, to show
    // its share of playback_frame.
    for (auto _ : state) Manager().OnUpdate();
}

void Report(const Assets::Scripts::Replay& replay, double encodeSeconds, std::size_t fileBytes) {
    const double frames = double(replay.FrameCount());
    // The time factor; per fighter its id and health; per limb a flag, pain, position, rotation.
    double packed = 4;
    // The first frame's layout stands for every frame. Two fighters with 16 limbs each, for
    // instance, would give 4 + 2 x (8 + 16 x 29) = 948 bytes.
    for (const auto& s : replay.ActorStates(0)) packed += 4 + 4 + double(s.LimbCount) * (1 + 4 + 12 + 12);
    std::printf("\n| replay figure (60 s bot fight, %.0f frames) | value |\n|---|---|\n", frames);
    std::printf("| packed recorded fields per frame | %.0f B |\n", packed);
    std::printf("| in memory per frame (in use) | %.1f B (%.3fx packed) |\n", double(replay.PoseBytes()) / frames,
                double(replay.PoseBytes()) / frames / packed);
    std::printf("| in memory per frame (reserved) | %.1f B (%.3fx packed) |\n", double(replay.ReservedPoseBytes()) / frames,
                double(replay.ReservedPoseBytes()) / frames / packed);
    // This ratio is packed size over file size, the inverse of the memory rows, so higher is
    // better.
    std::printf("| saved file | %zu B (%.1f B per frame, %.2fx smaller than packed) |\n", fileBytes, double(fileBytes) / frames,
                packed * frames / double(fileBytes));
    std::printf("| encode + compress | %.1f ms |\n\n", encodeSeconds * 1e3);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const auto folder = std::filesystem::temp_directory_path() / ("ringside-bench-replay-" + std::to_string(getpid()));
    auto application = std::make_unique<runtime::Application>(runtime::ApplicationOptions{.Headless = true, .DataDirectory = folder});
    app = application.get();
    Scenes::RegisterAll({.Seed = 3, .BotVsBot = true});
    runtime::SceneManager::LoadScene("Game");
    // Steps the scene until the manager exists and the game clock runs, for at most 500 frames (5
    // s of game time). Instance is tested first because Manager() dereferences it.
    for (int i = 0; i < 500 && !(ReplayManager::Instance && Ragdolls::Engine::Clock::RunUpdate); ++i) app->Frame(Step);
    Assets::Scripts::SettingsManager::Current.GameSpeed = 1;
    runtime::Time::SetTimeScale(1);
    Manager().StartRecording();
    app->RunFrames(RoundFrames, Step);
    Manager().StopRecording();
    app->Frame(Step);

    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::uint8_t> bytes = ReplayFile::Encode(Manager().ActiveReplay);
    const double encodeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Report(Manager().ActiveReplay, encodeSeconds, bytes.size());

    // Benchmarks run in the order they are registered, which keeps the baseline ahead of playback.
    benchmark::RegisterBenchmark("live_frame (baseline)", LiveFrame);
    benchmark::RegisterBenchmark("playback_frame", PlaybackFrame);
    benchmark::RegisterBenchmark("playback_step_alone", PlaybackStepAlone);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The application goes before its data folder is deleted; app dangles from here on.
    application.reset();
    std::filesystem::remove_all(folder);
    return 0;
}
