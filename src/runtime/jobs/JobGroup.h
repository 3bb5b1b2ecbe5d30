#pragma once
// The jobs of one owner (a particle system): they run on the arena's workers one after another,
// in the order scheduled, so each job sees the data the one before it left; a job may spread
// its own work over the arena with JobArena::RunSteps. The owner completes the group before
// it touches the jobs' data again.
#include <functional>
#include <memory>

namespace runtime {

class JobArena;

class JobGroup {
public:
    explicit JobGroup(JobArena& arena);
    /// Completes whatever is still running.
    ~JobGroup();
    JobGroup(const JobGroup&) = delete;
    JobGroup& operator=(const JobGroup&) = delete;

    JobArena& Arena() const { return _arena; }
    /// Queues `job` after every job scheduled before it and returns at once.
    void Schedule(std::function<void()> job);
    /// Waits until every scheduled job has finished; rethrows the first exception of a job
    /// (the jobs queued after it are dropped).
    void Complete();

private:
    void RunPending();

    JobArena& _arena;
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace runtime
