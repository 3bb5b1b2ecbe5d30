#pragma once
// A fixed chain of jobs run on worker threads (oneTBB), each step after the previous one has
// finished: single jobs, or parallel loops in batches. Build the steps once, then Schedule and
// Complete it every frame; running it allocates no step storage.
#include <functional>
#include <memory>

namespace runtime::particles {

class ParticleJobChain {
public:
    ParticleJobChain();
    /// Completes a scheduled run first.
    ~ParticleJobChain();
    ParticleJobChain(const ParticleJobChain&) = delete;
    ParticleJobChain& operator=(const ParticleJobChain&) = delete;

    /// Adds a single job.
    void Then(std::function<void()> job);
    /// Adds job(begin, end) over [0, count()) in batches run in parallel: begin is a multiple
    /// of `batchSize` and end = min(begin + batchSize, count). `count` is asked when the step starts.
    void ThenParallelFor(std::function<int()> count, int batchSize, std::function<void(int begin, int end)> job);

    /// Starts the chain and returns at once; throws std::logic_error if it is already running.
    void Schedule();
    /// Waits for the chain to finish (no-op when not scheduled); rethrows a job's exception.
    void Complete();
    bool IsScheduled() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace runtime::particles
