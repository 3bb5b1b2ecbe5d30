#include "runtime/jobs/JobGroup.h"

#include "runtime/jobs/JobArena.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

namespace runtime {

// The owner waits on a condition instead of joining the arena: a thread that joined could pick
// up the wait while inside a job of this very group and deadlock on itself.
struct JobGroup::Impl {
    std::mutex mutex;
    std::condition_variable finished;
    // Jobs from `next` on are still to run. The list is emptied, keeping its storage, once all
    // have run, so scheduling a chain every frame allocates nothing.
    std::vector<std::function<void()>> pending;
    std::size_t next = 0;
    bool running = false;  // a worker is running the pending jobs
    std::exception_ptr error;
};

JobGroup::JobGroup(JobArena& arena) : _arena(arena), _impl(std::make_unique<Impl>()) {}

JobGroup::~JobGroup() {
    std::unique_lock lock(_impl->mutex);
    _impl->finished.wait(lock, [this] { return !_impl->running; });
}

void JobGroup::Schedule(std::function<void()> job) {
    bool start = false;
    {
        std::lock_guard lock(_impl->mutex);
        _impl->pending.push_back(std::move(job));
        start = !_impl->running;
        _impl->running = true;
    }
    if (start) _arena.Enqueue([this] { RunPending(); });
}

void JobGroup::Complete() {
    std::unique_lock lock(_impl->mutex);
    _impl->finished.wait(lock, [this] { return !_impl->running; });
    if (std::exception_ptr error = std::exchange(_impl->error, nullptr)) std::rethrow_exception(error);
}

void JobGroup::RunPending() {
    for (;;) {
        std::function<void()> job;
        {
            std::lock_guard lock(_impl->mutex);
            if (_impl->next == _impl->pending.size()) {
                _impl->pending.clear();
                _impl->next = 0;
                _impl->running = false;
                // Still under the lock: once the owner sees the group idle it may free it.
                _impl->finished.notify_all();
                return;
            }
            job = std::move(_impl->pending[_impl->next++]);
        }
        try {
            job();
        } catch (...) {
            std::lock_guard lock(_impl->mutex);
            _impl->error = std::current_exception();
            _impl->next = _impl->pending.size();
        }
    }
}

}  // namespace runtime
