#include "runtime/jobs/JobArena.h"

#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <tbb/task_group.h>
#include <tbb/task_arena.h>

#include <sched.h>

#include <algorithm>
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

void JobArena::ParallelFor(int batches, const std::function<void(int)>& batch) {
    if (batches <= 0) return;
    // One lane per worker, each taking the next batch as soon as it is free: batches of uneven
    // cost (dense and sparse stretches of a splash) spread evenly, and a worker that wakes late
    // finds the batches already taken instead of holding a share of them back.
    std::atomic<int> next{0};
    const int lanes = std::min(batches, Workers());
    _impl->arena.execute([&] {
        tbb::parallel_for(
            tbb::blocked_range<int>(0, lanes, 1),
            [&](const tbb::blocked_range<int>&) {
                for (int i; !tbb::is_current_task_group_canceling() && (i = next++) < batches;) batch(i);
            },
            tbb::simple_partitioner());
    });
}

void JobArena::Enqueue(std::function<void()> work) { _impl->arena.enqueue(std::move(work)); }

}  // namespace runtime
