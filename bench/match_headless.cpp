// Speed of a headless bot-vs-bot match while both fighters fight: frames 1000 to 2000 of rounds
// kept fighting for the whole window (SustainedFight.h), the first three seeds whose fight lasts,
// at 60 frames a second and the match's own game speed. Prints the simulated seconds, the CPU
// and wall seconds they took and, beside them, the physics steps' own share (World::Step with
// its collision and joint-break callbacks, timed from the last OnPrePhysics handler to the last
// OnPostPhysics handler, so the scene's own post-physics handlers, a fraction of a percent, count
// as physics). The rest of the frame is game logic: bots, locomotion, pose control, effects,
// interface. Pin it to one core (taskset -c N) for figures that compare.
#include "game/frame/Clock.h"
#include "runtime/core/Time.h"

#include "SustainedFight.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <ctime>

namespace {

constexpr long FirstFrame = 1000, LastFrame = 2000;
constexpr int Rounds = 3;

double Seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}
double WallSeconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

struct Window {
    double Simulated = 0, Cpu = 0, Wall = 0;  // s
    double PhysicsCpu = 0, PhysicsWall = 0;   // s inside the physics steps
    long Steps = 0;

    void Add(const Window& w) {
        Simulated += w.Simulated, Cpu += w.Cpu, Wall += w.Wall;
        PhysicsCpu += w.PhysicsCpu, PhysicsWall += w.PhysicsWall, Steps += w.Steps;
    }
};

Window g_total;

Window MeasureWindow(bench::SustainedFight& fight) {
    using Ragdolls::Engine::Clock;
    while (fight.Frames() < FirstFrame) fight.Frame();
    Window w;
    double stepCpu = 0, stepWall = 0;
    const auto pre = Clock::OnPrePhysics.Add([&](float) {
        stepCpu = Seconds(CLOCK_THREAD_CPUTIME_ID);
        stepWall = WallSeconds();
    });
    const auto post = Clock::OnPostPhysics.Add([&](float) {
        w.PhysicsCpu += Seconds(CLOCK_THREAD_CPUTIME_ID) - stepCpu;
        w.PhysicsWall += WallSeconds() - stepWall;
        ++w.Steps;
    });
    const double game = runtime::Time::GameTime(), cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID), wall = WallSeconds();
    while (fight.Frames() < LastFrame && fight.Fighting()) fight.Frame();
    w.Wall = WallSeconds() - wall;
    w.Cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu;
    w.Simulated = runtime::Time::GameTime() - game;
    Clock::OnPrePhysics.Remove(pre);
    Clock::OnPostPhysics.Remove(post);
    return w;
}

void BM_SustainedBotVsBot(benchmark::State& state) {
    Window total;
    for (auto _ : state)
        for (const auto& [seed, window] : bench::LastingFights(Rounds, MeasureWindow)) total.Add(window);
    state.counters["simulated_s_per_cpu_s"] = total.Simulated / total.Cpu;
    state.counters["physics_only_simulated_s_per_cpu_s"] = total.Simulated / total.PhysicsCpu;
    state.counters["logic_over_physics_pct"] = 100 * (total.Cpu - total.PhysicsCpu) / total.PhysicsCpu;
    g_total.Add(total);
}
BENCHMARK(BM_SustainedBotVsBot)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_total.Steps == 0) return 1;
    const Window& t = g_total;
    fmt::print("\nframes {} to {} of sustained bot-vs-bot rounds, {} physics steps\n\n", FirstFrame, LastFrame, t.Steps);
    fmt::print("| | simulated s | CPU s | wall s | simulated s per CPU s |\n|---|---:|---:|---:|---:|\n");
    fmt::print("| whole frame | {:.1f} | {:.3f} | {:.3f} | {:.1f} |\n", t.Simulated, t.Cpu, t.Wall, t.Simulated / t.Cpu);
    fmt::print("| physics steps only | {:.1f} | {:.3f} | {:.3f} | {:.1f} |\n", t.Simulated, t.PhysicsCpu, t.PhysicsWall,
               t.Simulated / t.PhysicsCpu);
    fmt::print("\ngame logic beside physics: {:.0f} % of the physics' CPU time\n", 100 * (t.Cpu - t.PhysicsCpu) / t.PhysicsCpu);
}
