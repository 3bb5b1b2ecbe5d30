/*
 * Runs a list of steps in order on TBB worker threads while the calling thread carries on. Steps
 * are added first, then Schedule starts the whole list as one task and Complete waits for it. The
 * list stays in place afterwards, so the same chain can be scheduled again.
 */
#include "runtime/particles/ParticleJobChain.h"

#include <tbb/parallel_for.h>
#include <tbb/task_group.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace runtime::particles {

struct ParticleJobChain::Impl {
    struct Step {
        std::function<void()> single;
        std::function<int()> count;
        int batchSize = 1;
        std::function<void(int, int)> batch;
    };

    void Run() {
        for (const Step& step : steps) {
            if (step.single) {
                step.single();
                continue;
            }
            // Asked only when the step is reached, so it sees what earlier steps changed.
            const int n = step.count();
            if (n <= 0) continue;
            // Whole batches at multiples of the batch size, so a job can own per-batch storage.
            const int batches = (n + step.batchSize - 1) / step.batchSize;
            // Returns once all batches are done, which keeps the steps in order. With 10 items in
            // batches of 4 the ranges are 0-4, 4-8 and 8-10, end excluded.
            tbb::parallel_for(0, batches, [&](int b) {
                step.batch(b * step.batchSize, std::min(n, (b + 1) * step.batchSize));
            });
        }
    }

    std::vector<Step> steps;
    tbb::task_group group;
    bool scheduled = false;
};

ParticleJobChain::ParticleJobChain() : _impl(std::make_unique<Impl>()) {}

ParticleJobChain::~ParticleJobChain() {
    try {
        Complete();
    } catch (...) {  // a destructor cannot report it; the owner had its chance in Complete()
    }
}

void ParticleJobChain::Then(std::function<void()> job) { _impl->steps.push_back({std::move(job), {}, 1, {}}); }

void ParticleJobChain::ThenParallelFor(std::function<int()> count, int batchSize, std::function<void(int, int)> job) {
    // A batch size of at least 1 keeps the batch count from dividing by zero.
    _impl->steps.push_back({{}, std::move(count), std::max(1, batchSize), std::move(job)});
}

void ParticleJobChain::Schedule() {
    if (_impl->scheduled) throw std::logic_error("job chain scheduled twice without Complete");
    _impl->scheduled = true;
    _impl->group.run([impl = _impl.get()] { impl->Run(); });
}

void ParticleJobChain::Complete() {
    if (!_impl->scheduled) return;
    // Cleared before the wait, because wait rethrows what a job threw and the chain must not stay
    // marked as scheduled.
    _impl->scheduled = false;
    _impl->group.wait();
}

bool ParticleJobChain::IsScheduled() const { return _impl->scheduled; }

}  // namespace runtime::particles
