#pragma once
// A pool of worker threads with a fixed concurrency, for jobs over large arrays (particles).
// Jobs scheduled on an arena run only on its threads, so a test or a benchmark can pin the
// work to one worker or to all cores.
#include <functional>
#include <memory>

namespace runtime {

class JobArena {
public:
    /// The most workers one arena can be given.
    static constexpr int MaxWorkers = 256;

    /// `workers` threads (at most MaxWorkers); 0 means one for every CPU the process may run on.
    explicit JobArena(int workers = 0);
    ~JobArena();
    JobArena(const JobArena&) = delete;
    JobArena& operator=(const JobArena&) = delete;

    /// The arena shared by the engine's systems.
    static JobArena& Default();
    /// The number of workers Default() is made with (0: every CPU the process may run on).
    /// Throws std::logic_error once the default arena exists with another count.
    static void SetDefaultWorkers(int workers);
    /// The CPUs this process may run on (its affinity mask, as taskset or a cpuset leaves it).
    static int AvailableCpus();

    int Workers() const;
    /// Runs batch(i) for every i in [0, batches) on the arena's threads and returns when all
    /// have finished. Safe to call from inside a job of this arena.
    void ParallelFor(int batches, const std::function<void(int batch)>& batch);
    /// Hands `work` to a worker of the arena and returns at once (used by JobGroup).
    void Enqueue(std::function<void()> work);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace runtime
