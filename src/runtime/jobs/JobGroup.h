#pragma once
// Jobs that one owner (a particle system) schedules on an arena and completes together before
// it touches their data again.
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
    /// Starts `job` on a worker of the arena and returns at once.
    void Schedule(std::function<void()> job);
    /// Waits until every scheduled job has finished; rethrows the first exception of a job.
    void Complete();

private:
    JobArena& _arena;
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace runtime
