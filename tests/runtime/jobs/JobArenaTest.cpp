#include "runtime/jobs/JobArena.h"
#include "runtime/jobs/JobGroup.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

using runtime::JobArena;

namespace {

TEST(JobArena, AWorkerForEveryCpuTheProcessMayRunOn) {
    cpu_set_t cpus;
    ASSERT_EQ(sched_getaffinity(0, sizeof cpus, &cpus), 0);
    EXPECT_EQ(JobArena::AvailableCpus(), CPU_COUNT(&cpus));
    EXPECT_EQ(JobArena(0).Workers(), std::min(CPU_COUNT(&cpus), JobArena::MaxWorkers));
    EXPECT_EQ(JobArena(3).Workers(), 3);
    EXPECT_EQ(JobArena(JobArena::MaxWorkers + 5).Workers(), JobArena::MaxWorkers);
}

// Each batch waits until every batch has begun, which only ends if the arena really runs all of
// them at once, whatever the number of CPUs (a pool short of threads leaves them waiting).
TEST(JobArena, ItsWorkersRunAtTheSameTimeFromInsideAJob) {
    for (int workers : {2, 4}) {
        JobArena arena(workers);
        runtime::JobGroup group(arena);
        std::mutex mutex;
        std::condition_variable allBegun;
        int begun = 0;
        bool together = true;
        group.Schedule([&] {
            arena.ParallelFor(workers, [&](int) {
                std::unique_lock lock(mutex);
                ++begun;
                allBegun.notify_all();
                if (!allBegun.wait_for(lock, std::chrono::seconds(20), [&] { return begun == workers; })) together = false;
            });
        });
        group.Complete();
        EXPECT_TRUE(together) << workers << " workers did not run their batches at the same time";
    }
}

TEST(JobArena, TheDefaultCountCannotChangeOnceTheDefaultArenaRuns) {
    const int workers = JobArena::Default().Workers();
    EXPECT_NO_THROW(JobArena::SetDefaultWorkers(workers));
    EXPECT_THROW(JobArena::SetDefaultWorkers(workers + 1), std::logic_error);
    EXPECT_EQ(JobArena::Default().Workers(), workers);
}

}  // namespace
