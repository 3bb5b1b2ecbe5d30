#include "runtime/jobs/JobArena.h"

#include <tbb/parallel_for.h>
#include <tbb/info.h>
#include <tbb/task_arena.h>

#include <algorithm>

namespace runtime {

namespace {

// oneTBB keeps one core for the thread that started it, so that is the most workers there are.
int WorkerLimit() { return std::max(1, tbb::info::default_concurrency() - 1); }

}  // namespace

// No slot is reserved for the calling thread, so a one-worker arena really runs one thread.
struct JobArena::Impl {
    explicit Impl(int workers) : arena(workers > 0 ? std::min(workers, WorkerLimit()) : WorkerLimit(), 0) {}
    tbb::task_arena arena;
};

JobArena::JobArena(int workers) : _impl(std::make_unique<Impl>(workers)) {}

JobArena::~JobArena() = default;

JobArena& JobArena::Default() {
    static JobArena arena;
    return arena;
}

int JobArena::Workers() const { return _impl->arena.max_concurrency(); }

void JobArena::ParallelFor(int batches, const std::function<void(int)>& batch) {
    if (batches <= 0) return;
    _impl->arena.execute([&] {
        tbb::parallel_for(tbb::blocked_range<int>(0, batches, 1),
                          [&](const tbb::blocked_range<int>& range) {
                              for (int i = range.begin(); i != range.end(); ++i) batch(i);
                          },
                          tbb::simple_partitioner());
    });
}

void JobArena::Enqueue(std::function<void()> work) { _impl->arena.enqueue(std::move(work)); }

}  // namespace runtime
