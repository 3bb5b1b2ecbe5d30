#include "runtime/jobs/JobArena.h"
#include "runtime/jobs/JobGroup.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <vector>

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
        const runtime::JobStep step{workers, [&](int) {
            std::unique_lock lock(mutex);
            ++begun;
            allBegun.notify_all();
            if (!allBegun.wait_for(lock, std::chrono::seconds(20), [&] { return begun == workers; })) together = false;
        }};
        group.Schedule([&] { arena.RunSteps({&step, 1}); });
        group.Complete();
        EXPECT_TRUE(together) << workers << " workers did not run their batches at the same time";
    }
}

// Every step sees all that the steps before it wrote, single steps among parallel ones alike.
TEST(JobArena, EachStepStartsOnceTheOneBeforeHasFinished) {
    JobArena arena(4);
    std::vector<int> values(64, 0);
    std::atomic<int> sum{-1}, wrongReads{0};
    const runtime::JobStep steps[] = {
        {64, [&](int i) { values[i] = i + 1; }},
        {1, [&](int) { sum = std::accumulate(values.begin(), values.end(), 0); }},
        {64, [&](int i) { wrongReads += values[i] != i + 1 || sum != 64 * 65 / 2; }},
    };
    for (int run = 0; run < 50; ++run) {
        std::fill(values.begin(), values.end(), 0);
        sum = -1;
        arena.RunSteps(steps);
    }
    EXPECT_EQ(sum, 64 * 65 / 2);
    EXPECT_EQ(wrongReads, 0);
}

// A failing batch ends the chain with its exception instead of leaving the others waiting.
TEST(JobArena, AFailingBatchStopsTheChainAndIsRethrown) {
    JobArena arena(3);
    std::atomic<int> laterSteps{0};
    const runtime::JobStep steps[] = {
        {16, [](int i) { if (i == 5) throw std::runtime_error("batch 5 failed"); }},
        {16, [&](int) { ++laterSteps; }},
    };
    EXPECT_THROW(arena.RunSteps(steps), std::runtime_error);
    EXPECT_EQ(laterSteps, 0);
    EXPECT_THROW(arena.RunSteps(std::vector<runtime::JobStep>(JobArena::MaxSteps + 1)), std::invalid_argument);
}

TEST(JobArena, TheDefaultCountCannotChangeOnceTheDefaultArenaRuns) {
    const int workers = JobArena::Default().Workers();
    EXPECT_NO_THROW(JobArena::SetDefaultWorkers(workers));
    EXPECT_THROW(JobArena::SetDefaultWorkers(workers + 1), std::logic_error);
    EXPECT_EQ(JobArena::Default().Workers(), workers);
}

}  // namespace
