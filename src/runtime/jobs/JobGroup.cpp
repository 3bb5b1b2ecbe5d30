#include "runtime/jobs/JobGroup.h"

#include "runtime/jobs/JobArena.h"

#include <tbb/task_group.h>

#include <deque>
#include <mutex>

namespace runtime {

struct JobGroup::Impl {
    tbb::task_group group;
    std::mutex mutex;
    std::deque<std::function<void()>> pending;
    bool running = false;  // a worker is running the pending jobs
};

JobGroup::JobGroup(JobArena& arena) : _arena(arena), _impl(std::make_unique<Impl>()) {}

JobGroup::~JobGroup() {
    _arena.Execute([this] { _impl->group.wait(); });
}

void JobGroup::Schedule(std::function<void()> job) {
    bool start = false;
    {
        std::lock_guard lock(_impl->mutex);
        _impl->pending.push_back(std::move(job));
        start = !_impl->running;
        _impl->running = true;
    }
    if (start) _arena.Execute([this] { _impl->group.run([this] { RunPending(); }); });
}

void JobGroup::Complete() {
    _arena.Execute([this] { _impl->group.wait(); });
}

void JobGroup::RunPending() {
    for (;;) {
        std::function<void()> job;
        {
            std::lock_guard lock(_impl->mutex);
            if (_impl->pending.empty()) {
                _impl->running = false;
                return;
            }
            job = std::move(_impl->pending.front());
            _impl->pending.pop_front();
        }
        try {
            job();
        } catch (...) {
            std::lock_guard lock(_impl->mutex);
            _impl->pending.clear();
            _impl->running = false;
            throw;
        }
    }
}

}  // namespace runtime
