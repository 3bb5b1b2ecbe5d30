// Speed of a headless bot-vs-bot match on one core: seconds of play (60 frames a second, at the
// match's own time scale) per wall-clock second, with the share of that time spent in the physics
// steps (World::Step with its collision and joint-break callbacks) beside it. The step is timed
// from the last OnPrePhysics handler to the last OnPostPhysics handler (the scene's own
// post-physics handlers, a fraction of a percent, count as physics), so the frame's game logic
// (bots, locomotion, pose control, effects, interface) is the rest. Timing starts with the first
// physics step: the scene's time-sliced start-up before it is loading, not play.
#include "game/frame/Clock.h"
#include "game/wrestler/Bot.h"
#include "runtime/app/Application.h"
#include "runtime/core/SceneManager.h"
#include "scenes/Scenes.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr float FrameTime = 1.0f / 60;  // s
constexpr double GameSeconds = 20;      // per round, whether or not a fighter has failed
constexpr int MaxStartFrames = 600;     // the scene's start-up takes a frame per object and hook

void BM_BotVsBotMatch(benchmark::State& state) {
    runtime::Application app({.Headless = true, .DataDirectory = {}});
    Assets::Scripts::Bot::Enabled = true;
    double physics = 0, wall = 0, game = 0;
    unsigned seed = 1;
    for (auto _ : state) {
        Scenes::RegisterAll({.Seed = seed++, .BotVsBot = true});
        runtime::SceneManager::LoadScene("Game");
        app.Frame(FrameTime);  // the scene loads at the end of this frame
        Clock::time_point stepStart;
        double stepTime = 0;
        long steps = 0;
        auto pre = Ragdolls::Engine::Clock::OnPrePhysics.Add([&](float) { stepStart = Clock::now(); });
        auto post = Ragdolls::Engine::Clock::OnPostPhysics.Add([&](float) {
            stepTime += std::chrono::duration<double>(Clock::now() - stepStart).count();
            ++steps;
        });
        for (int i = 0; i < MaxStartFrames && steps == 0; ++i) app.Frame(FrameTime);
        if (steps == 0) {
            Ragdolls::Engine::Clock::OnPrePhysics.Remove(pre);
            Ragdolls::Engine::Clock::OnPostPhysics.Remove(post);
            state.SkipWithError("the match never started stepping");
            break;
        }
        stepTime = 0;
        const auto start = Clock::now();
        const long frames = static_cast<long>(GameSeconds / FrameTime);
        for (long i = 0; i < frames; ++i) app.Frame(FrameTime);
        wall += std::chrono::duration<double>(Clock::now() - start).count();
        physics += stepTime;
        game += GameSeconds;
        Ragdolls::Engine::Clock::OnPrePhysics.Remove(pre);
        Ragdolls::Engine::Clock::OnPostPhysics.Remove(post);
    }
    Assets::Scripts::Bot::Enabled = false;
    state.counters["game_s_per_wall_s"] = game / wall;
    state.counters["physics_only_game_s_per_wall_s"] = game / physics;
    state.counters["logic_over_physics_pct"] = 100 * (wall - physics) / physics;
}
BENCHMARK(BM_BotVsBotMatch)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace

BENCHMARK_MAIN();
