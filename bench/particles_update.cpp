// Cost of one particle-system frame (gravity, integration, landing on a ground plane) against a
// bare loop doing the same arithmetic on the same arrays; and a pass over the particles as a job
// chain on worker threads (scheduled and completed, as a hook does each frame) against the same
// pass run serially.
#include "runtime/app/Application.h"
#include "runtime/core/Object.h"
#include "runtime/particles/ParticleJobChain.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/particles/StaticParticleColliders.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <unistd.h>

using namespace runtime;
using namespace runtime::particles;

namespace {

// Compares two pairs: a full particle-system frame with a bare loop, and a job chain with a serial
// pass. The members of a pair run at the same particle counts, given by Arg, which the library
// appends to the benchmark's name. RatioReporter splits that name into benchmark and count and
// stores the time per particle. main then joins each pair by count to print the ratio.
constexpr float Dt = 0.01f;  // s

ParticleSystemSettings FallingOnGround(int count) {
    auto ground = std::make_shared<StaticParticleColliders>();
    ground->AddGround(0);
    ParticleSystemSettings s;
    // Nothing is emitted over time: the particles all come from the single Emit(n), which fits
    // because MaxParticles is the same count.
    s.Emission.RateOverTime = 0;
    s.MaxParticles = count;
    // At 0.01 s a frame this lasts 100 million frames, and landing costs no lifetime, so the
    // population stays constant while it is measured.
    s.StartLifetime = 1e6f;
    s.StartSpeed = {0, 3};
    s.StartSize = 0.05f;
    s.GravityModifier = 1;
    s.Shape = {.Type = EmitterShape::Sphere, .Angle = 0, .Radius = 1};
    // Bounce 0.2 and Dampen 0.5 are the factors that BareLoop applies by hand; change them in both
    // places.
    s.Collision = {.Enabled = true, .World = ground, .Bounce = 0.2f, .Dampen = 0.5f, .LifetimeLoss = 0, .RadiusScale = 1};
    return s;
}

/// The same arithmetic inline: gravity, Euler step, plane test and response.
void BareLoop(benchmark::State& state) {
    const int n = int(state.range(0));
    ParticleData data;
    data.SetCapacity(n);
    for (int k = 0; k < n; ++k) {
        data.Add();
        // Heights from 1 to 2.8 and upward speeds from 0 to 1.8, so the particles do not all land
        // in the same frame.
        data.Positions[k] = {float(k % 100) * 0.01f, 1 + float(k % 37) * 0.05f, 0};
        data.Velocities[k] = {0, float(k % 7) * 0.3f, 0};
        data.Sizes[k] = 0.05f;
    }
    const Vector3 g{0, -9.81f, 0};
    for (auto _ : state) {
        for (int k = 0; k < data.Count; ++k) {
            Vector3& v = data.Velocities[k];
            // The velocity is updated before the position, so the move already includes this
            // frame's gravity.
            v += g * Dt;
            Vector3 to = data.Positions[k] + v * Dt;
            const float r = data.Sizes[k] * 0.5f;
            // The particle is a sphere of radius 0.025, and it lands when its lowest point passes
            // below y = 0.
            const bool hit = to.y - r < 0;
            if (hit) {
                // Falling at -3, a particle bounces to 0.6, is damped to 0.3 and is put at y =
                // 0.025, just touching the ground. One that is already rising is damped but not
                // turned back down.
                if (v.y < 0) v.y *= -0.2f;
                v *= 0.5f;
                to.y = r;
            }
            // Written on a miss too, so a flag from an earlier frame does not linger.
            data.Landed[k] = hit;
            data.Positions[k] = to;
        }
        benchmark::DoNotOptimize(data.Positions.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void ParticleSystemFrame(benchmark::State& state) {
    const int n = int(state.range(0));
    // The process id keeps two runs at the same time from sharing, and deleting, one folder.
    const auto folder = std::filesystem::temp_directory_path() / ("ringside-bench-" + std::to_string(getpid()));
    {
        // The inner block destroys the application before its data folder is removed.
        Application app({.Headless = true, .DataDirectory = folder});
        Object& emitter = Object::Create("emitter");
        emitter.GetTransform().SetPosition({0, 2, 0});
        ParticleSystem& ps = emitter.AddComponent<ParticleSystem>(FallingOnGround(n));
        ps.Emit(n);
        for (auto _ : state) app.Frame(Dt);
        state.SetItemsProcessed(state.iterations() * n);
        // Time is divided by n, so this should be read beside it: the cost per particle holds for
        // n live ones.
        state.counters["alive"] = double(ps.ParticleCount());
    }
    std::filesystem::remove_all(folder);
}

/// Per-particle work of the size a collision pass does: a few square roots.
void Relax(ParticleData& data, int begin, int end) {
    // k is the absolute index and a step touches that particle alone, so separate ranges can run
    // at the same time and give the serial result. Particle 3 moves 0.001 * sqrt(4) = 0.002.
    // Spread starts with no negative coordinates, so the vector being normalized is never zero.
    for (int k = begin; k < end; ++k) {
        Vector3& p = data.Positions[std::size_t(k)];
        p += glm::normalize(p + Vector3(1, 2, 3)) * (0.001f * std::sqrt(float(k) + 1.0f));
    }
}

ParticleData Spread(int n) {
    ParticleData data;
    data.SetCapacity(n);
    for (int k = 0; k < n; ++k) data.Positions[std::size_t(data.Add())] = {float(k % 100), float(k % 17), 0};
    return data;
}

void SerialPass(benchmark::State& state) {
    ParticleData data = Spread(int(state.range(0)));
    for (auto _ : state) {
        Relax(data, 0, data.Count);
        benchmark::DoNotOptimize(data.Positions.data());
    }
}

void JobChainPass(benchmark::State& state) {
    ParticleData data = Spread(int(state.range(0)));
    ParticleJobChain chain;
    // Built once, outside the timed loop. The lambdas hold data by reference, and data is declared
    // before chain so that it outlives it.
    chain.ThenParallelFor([&] { return data.Count; }, 1024, [&](int begin, int end) { Relax(data, begin, end); });
    for (auto _ : state) {
        chain.Schedule();
        // Must come before the next Schedule and before the positions are read, since the jobs
        // change them in place.
        chain.Complete();
        benchmark::DoNotOptimize(data.Positions.data());
    }
}

// Each benchmark needs an Arg, because RatioReporter takes the count from the name.
BENCHMARK(BareLoop)->Arg(1000)->Arg(10000);
BENCHMARK(ParticleSystemFrame)->Arg(1000)->Arg(10000);
BENCHMARK(SerialPass)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(JobChainPass)->Arg(1000)->Arg(10000)->Arg(100000);

/// Collects ns per particle so main can print ours beside the baseline.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            const auto slash = name.find('/');
            // "BareLoop/1000" at 5,000 ns is stored as 5 under "1000" and "BareLoop". A name
            // without a slash would make stod throw.
            const double ns = run.GetAdjustedRealTime() / std::stod(name.substr(slash + 1));
            perParticle[name.substr(slash + 1)][name.substr(0, slash)] = ns;
        }
    }
    // The counts are sorted as text. 1000, 10000 and 100000 come out in numeric order, but 2000
    // would follow 100000.
    std::map<std::string, std::map<std::string, double>> perParticle;  // count -> benchmark -> ns
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::pair<const char*, const char*> pairs[] = {{"BareLoop", "ParticleSystemFrame"}, {"SerialPass", "JobChainPass"}};
    std::printf("\n| particles | baseline | ns/particle | ours | ns/particle | ours / baseline |\n|---|---|---|---|---|---|\n");
    for (const auto& [baseline, ours] : pairs)
        for (const auto& [count, byName] : reporter.perParticle) {
            // Skips counts that one side lacks: 100000 has no BareLoop run, and a command-line
            // filter can leave out others.
            if (!byName.contains(baseline) || !byName.contains(ours)) continue;
            const double base = byName.at(baseline), mine = byName.at(ours);
            std::printf("| %s | %s | %.2f | %s | %.2f | %.2f |\n", count.c_str(), baseline, base, ours, mine, mine / base);
        }
    benchmark::Shutdown();
    return 0;
}
