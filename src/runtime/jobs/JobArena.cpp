#include "runtime/jobs/JobArena.h"

#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <sched.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

namespace runtime {

namespace {

// oneTBB's one thread pool holds a thread fewer than there are CPUs, counting on the thread
// that starts the work to join in; ours waits on the group instead, so on two CPUs only one
// worker would ever run. Lifting the pool's limit once for the process lets every arena have
// the workers it asks for; threads are still made only as arenas need them.
int ArenaWorkers(int requested) {
    static const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, JobArena::MaxWorkers + 1);
    return std::min(requested > 0 ? requested : JobArena::AvailableCpus(), JobArena::MaxWorkers);
}

std::atomic<int> s_defaultWorkers{0};
std::atomic<bool> s_defaultMade{false};

int TakeDefaultWorkers() {
    s_defaultMade = true;
    return s_defaultWorkers;
}

}  // namespace

// No slot is reserved for the calling thread, so a one-worker arena really runs one thread.
struct JobArena::Impl {
    explicit Impl(int workers) : arena(ArenaWorkers(workers), 0) {}
    tbb::task_arena arena;
};

JobArena::JobArena(int workers) : _impl(std::make_unique<Impl>(workers)) {}

JobArena::~JobArena() = default;

JobArena& JobArena::Default() {
    static JobArena arena(TakeDefaultWorkers());
    return arena;
}

void JobArena::SetDefaultWorkers(int workers) {
    if (s_defaultMade && ArenaWorkers(workers) != Default().Workers())
        throw std::logic_error("the default job arena already runs with " + std::to_string(Default().Workers()) +
                               " workers");
    s_defaultWorkers = workers;
}

int JobArena::AvailableCpus() {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) return std::max(1, CPU_COUNT(&cpus));
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int JobArena::Workers() const { return _impl->arena.max_concurrency(); }

void JobArena::RunSteps(std::span<const JobStep> steps) {
    if (steps.size() > MaxSteps) throw std::invalid_argument("a job chain of " + std::to_string(steps.size()) + " steps");
    int most = 0;
    for (const JobStep& step : steps) most = std::max(most, step.batches);
    if (most <= 0) return;
    struct Progress {
        std::atomic<int> next{0};  // the next batch to hand out
        std::atomic<int> done{0};  // batches finished
    };
    std::array<Progress, MaxSteps> progress;
    std::atomic<bool> failed{false};
    // One lane per worker, each taking the next batch as soon as it is free: batches of uneven
    // cost spread evenly, and a worker that joins late finds them taken, holding nothing back.
    const auto lane = [&](const tbb::blocked_range<int>&) {
        try {
            for (std::size_t s = 0; s < steps.size() && !failed; ++s) {
                Progress& p = progress[s];
                for (int i; !failed && (i = p.next++) < steps[s].batches;) {
                    steps[s].run(i);
                    p.done.fetch_add(1, std::memory_order_release);
                }
                // The next step reads what this one wrote: wait for the batches still running.
                for (int spins = 0; !failed && p.done.load(std::memory_order_acquire) < steps[s].batches; ++spins)
                    if (spins > 64) std::this_thread::yield();
            }
        } catch (...) {
            failed = true;
            throw;
        }
    };
    _impl->arena.execute([&] {
        tbb::parallel_for(tbb::blocked_range<int>(0, std::min(most, Workers()), 1), lane, tbb::simple_partitioner());
    });
}

void JobArena::Enqueue(std::function<void()> work) { _impl->arena.enqueue(std::move(work)); }

}  // namespace runtime
