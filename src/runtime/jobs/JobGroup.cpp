#include "runtime/jobs/JobGroup.h"

#include "runtime/jobs/JobArena.h"

#include <tbb/task_group.h>

namespace runtime {

struct JobGroup::Impl {
    tbb::task_group group;
};

JobGroup::JobGroup(JobArena& arena) : _arena(arena), _impl(std::make_unique<Impl>()) {}

JobGroup::~JobGroup() {
    _arena.Execute([this] { _impl->group.wait(); });
}

void JobGroup::Schedule(std::function<void()> job) {
    _arena.Execute([&] { _impl->group.run(std::move(job)); });
}

void JobGroup::Complete() {
    _arena.Execute([this] { _impl->group.wait(); });
}

}  // namespace runtime
