#pragma once
// A pool of worker threads with a fixed concurrency, for jobs over large arrays (particles).
// Jobs scheduled on an arena run only on its threads, so a test or a benchmark can pin the
// work to one worker or to all cores.
#include <functional>
#include <memory>
#include <span>

namespace runtime {

/// One step of a chain of jobs: run(batch) for every batch in [0, batches), in parallel.
struct JobStep {
    int batches = 0;
    std::function<void(int batch)> run;
};

class JobArena {
public:
    /// The most workers one arena can be given.
    static constexpr int MaxWorkers = 256;
    /// The most steps one RunSteps call takes.
    static constexpr std::size_t MaxSteps = 8;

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
    /// Runs the steps one after another on the arena's threads, each step's batches in parallel,
    /// and returns when all have finished; a batch's exception stops the chain and is rethrown.
    /// The threads that join stay for the whole chain and wait out a step with no batch left
    /// for them (a single sort, say), so none has to be woken again, and come late, for the
    /// next. Safe to call from inside a job of this arena; at most MaxSteps steps.
    void RunSteps(std::span<const JobStep> steps);
    /// Hands `work` to a worker of the arena and returns at once (used by JobGroup).
    void Enqueue(std::function<void()> work);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace runtime
