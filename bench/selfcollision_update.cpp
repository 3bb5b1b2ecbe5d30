// Time of one self-collision update of a blood splash: our jobs on a worker for every CPU the
// process may run on, on two workers and on one, against testing every pair with the same
// corrections on one thread. Prints a table for a note after Google Benchmark's own report
// (medians with --benchmark_repetitions=N; add --benchmark_enable_random_interleaving=true on a
// busy machine). Run it under `taskset -c 0` and `taskset -c 0,1` for the gain of a second core:
// the last column compares one worker with every CPU in the same run.
#include "game/effects/SelfCollision.h"
#include "runtime/jobs/JobArena.h"
#include "runtime/jobs/JobGroup.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <thread>

using runtime::Vector3;

namespace {

constexpr float StartSizeMax = 0.03f;  // m: drops of 1 to 3 cm

// A splash some 0.1 to 0.3 s after a hit: drops thrown from one point into a 40° cone around
// the hit's normal at 0.5 to 3 m/s, falling since, so they crowd near the hit and thin out.
struct Splash {
    explicit Splash(int count) {
        std::mt19937 random(1234);
        std::uniform_real_distribution<float> unit(0, 1);
        const Vector3 normal = glm::normalize(Vector3(1, 0.4f, 0.2f));
        const Vector3 side = glm::normalize(glm::cross(normal, Vector3(0, 1, 0)));
        const Vector3 up = glm::cross(side, normal);
        const Vector3 gravity(0, -9.81f, 0);
        for (int k = 0; k < count; ++k) {
            const float spread = std::tan(40 * runtime::Deg2Rad) * std::sqrt(unit(random));
            const float turn = 6.2831853f * unit(random);
            const Vector3 direction =
                glm::normalize(normal + spread * (std::cos(turn) * side + std::sin(turn) * up));
            const float speed = 0.5f + 2.5f * unit(random);
            const float age = 0.1f + 0.2f * unit(random);
            Positions.push_back(direction * speed * age + 0.5f * gravity * age * age);
            Velocities.push_back(direction * speed + gravity * age);
            Sizes.push_back(0.01f + 0.02f * unit(random));
        }
    }
    SelfCollisionParticles View() {
        return {static_cast<int>(Positions.size()), Positions.data(), Velocities.data(), Sizes.data()};
    }
    std::vector<Vector3> Positions, Velocities;
    std::vector<float> Sizes;
};

// Our four jobs, as the component schedules them on a particle system's job group.
void Jobs(benchmark::State& state, int workers) {
    const int count = static_cast<int>(state.range(0));
    Splash splash(count);
    Splash pristine = splash;
    std::vector<SelfCollision::SortKey> keys(count);
    SelfCollision::CollisionQueue queue((count + SelfCollision::CollisionBatchSize - 1) / SelfCollision::CollisionBatchSize,
                                        4 * SelfCollision::CollisionBatchSize);
    const SelfCollision::CacheJob cache{keys};
    const SelfCollision::SortJob sort{keys};
    const SelfCollision::CollisionJob collide{keys, &queue, 0.3f, 1.0f, StartSizeMax};
    const SelfCollision::ApplyCollisionsJob apply{&queue};
    runtime::JobArena arena(workers);
    runtime::JobGroup group(arena);
    const SelfCollisionParticles particles = splash.View();
    for (auto _ : state) {
        group.Schedule([&] { SelfCollision::RunJobs(cache, sort, collide, apply, particles, arena); });
        group.Complete();
        state.PauseTiming();
        splash.Positions = pristine.Positions;
        splash.Velocities = pristine.Velocities;
        state.ResumeTiming();
    }
}

// Every pair tested, with the same pair rule and the same corrections, applied in pair order.
void AllPairs(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Splash splash(count);
    Splash pristine = splash;
    std::vector<SelfCollision::Collision> records;
    records.reserve(16 * static_cast<std::size_t>(count));
    const SelfCollisionParticles particles = splash.View();
    for (auto _ : state) {
        SelfCollision::Collision record;
        for (int a = 0; a < count; ++a) {
            SelfCollision::Drop drop = SelfCollision::DropOf(particles, a, 1.0f);
            for (int b = a + 1; b < count; ++b)
                if (SelfCollision::Collide(drop, particles, b, 1.0f, 0.3f, record) == SelfCollision::Contact::Approaching)
                    records.push_back(record);
        }
        for (const auto& c : records) {
            particles.Positions[c.Index] += c.DeltaPosition;
            particles.Velocities[c.Index] += c.DeltaVelocity;
            particles.Positions[c.Index2] += c.DeltaPosition2;
            particles.Velocities[c.Index2] += c.DeltaVelocity2;
        }
        state.PauseTiming();
        state.counters["pairs"] = static_cast<double>(records.size());
        records.clear();
        splash.Positions = pristine.Positions;
        splash.Velocities = pristine.Velocities;
        state.ResumeTiming();
    }
}

// Google Benchmark's console report, then one table row per drop count.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With --benchmark_repetitions the table takes the medians.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) continue;
            const int count = std::stoi(run.run_name.args);
            const std::string& variant = run.run_name.function_name;
            _ms[count][variant] = run.GetAdjustedRealTime();  // in the benchmarks' unit, ms
            if (auto pairs = run.counters.find("pairs"); pairs != run.counters.end()) _pairs[count] = pairs->second;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const int cpus = runtime::JobArena::AvailableCpus();
        double load[1] = {0};
        getloadavg(load, 1);  // other work on the machine skews every figure
        fmt::print("\nSelf-collision update, blood splash, {} worker{} (the CPUs this process may run on, of {} hardware "
                   "threads), load average {:.1f}; ms per update\n\n",
                   runtime::JobArena::Default().Workers(), cpus == 1 ? "" : "s", std::thread::hardware_concurrency(), load[0]);
        fmt::print("| drops | approaching pairs | all pairs, 1 thread | jobs, 1 worker | jobs, 2 workers | jobs, {0} CPU{1} "
                   "| all pairs / {0} CPU{1} | 1 / 2 workers | 1 worker / {0} CPU{1} |\n",
                   cpus, cpus == 1 ? "" : "s");
        fmt::print("|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
        for (auto& [count, ms] : _ms) {
            const double naive = ms["AllPairs"], one = ms["Jobs/OneWorker"], two = ms["Jobs/TwoWorkers"],
                         all = ms["Jobs/EveryCpu"];
            fmt::print("| {} | {:.0f} | {:.2f} | {:.3f} | {:.3f} | {:.3f} | {:.1f}x | {:.2f}x | {:.2f}x |\n", count,
                       _pairs[count], naive, one, two, all, naive / all, one / two, one / all);
        }
    }

private:
    std::map<int, std::map<std::string, double>> _ms;
    std::map<int, double> _pairs;
};

void Counts(benchmark::internal::Benchmark* b) {
    for (int count : {1000, 5000, 10000, 20000}) b->Arg(count);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(AllPairs)->Apply(Counts);
BENCHMARK_CAPTURE(Jobs, OneWorker, 1)->Apply(Counts);
BENCHMARK_CAPTURE(Jobs, TwoWorkers, 2)->Apply(Counts);
BENCHMARK_CAPTURE(Jobs, EveryCpu, 0)->Apply(Counts);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
