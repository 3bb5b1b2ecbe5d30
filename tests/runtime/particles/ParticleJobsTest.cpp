/*
 * Tests ParticleJobChain by itself and then as the engine of a job hook attached to a particle
 * system. A chain is filled with steps once, then run by pairs of Schedule and Complete; Complete
 * waits for the steps and passes on their failure. The particle system makes the same pair of
 * calls on its hook, and the hook's log shows in which order they came relative to the frames.
 */
#include "ParticleTestScene.h"

#include "runtime/particles/IParticleJobHook.h"
#include "runtime/particles/ParticleJobChain.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace runtime;
using namespace runtime::particles;
using namespace particles_test;

namespace {

TEST(ParticleJobChain, StepsRunInOrderAndLoopsCoverEveryIndexOnce) {
    ParticleJobChain chain;
    std::vector<std::atomic<int>> visits(5000);
    std::atomic<int> afterLoop{-1};
    // The loop asks for its count when it runs, not when it is added, so the 5000 set before
    // Schedule takes effect.
    int count = 0;
    chain.ThenParallelFor([&] { return count; }, 256, [&](int begin, int end) {
        EXPECT_EQ(begin % 256, 0);
        // 5000 indices make 19 full batches and a last one from 4864 to 5000.
        EXPECT_EQ(end, std::min(begin + 256, 5000));
        for (int i = begin; i < end; ++i) ++visits[std::size_t(i)];
    });
    chain.Then([&] {
        int sum = 0;
        for (const auto& v : visits) sum += v;
        afterLoop = sum;  // the loop must be finished before this step starts
    });
    // The second run shows that a chain can be reused. The visits are not reset, so its sum is
    // 10000.
    for (int run = 1; run <= 2; ++run) {
        count = 5000;
        chain.Schedule();
        EXPECT_TRUE(chain.IsScheduled());
        chain.Complete();
        EXPECT_EQ(afterLoop, 5000 * run);
    }
    for (const auto& v : visits) EXPECT_EQ(v, 2);
}

TEST(ParticleJobChain, CompleteRethrowsAJobsFailure) {
    ParticleJobChain chain;
    chain.Then([] { throw std::runtime_error("job failed"); });
    chain.Schedule();
    EXPECT_THROW(chain.Complete(), std::runtime_error);
    // A failed run still counts as completed, which leaves the chain free for the next Schedule.
    EXPECT_FALSE(chain.IsScheduled());
    // The first Schedule succeeds and the second is refused while that run is outstanding. The
    // Complete that follows collects the failure of the first run.
    EXPECT_THROW({ chain.Schedule(); chain.Schedule(); }, std::logic_error);
    EXPECT_THROW(chain.Complete(), std::runtime_error);
}

/// Moves every particle +1 m along x on worker threads, slowly, so an update that does not wait
/// for it would overwrite its results.
class ShiftHook final : public IParticleJobHook {
public:
    ShiftHook() {
        // Batches of 8 split 64 particles into 8 pieces, each with its own delay.
        _chain.ThenParallelFor([this] { return _data->Count; }, 8, [this](int begin, int end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            for (int k = begin; k < end; ++k) _data->Positions[std::size_t(k)].x += 1;
        });
        _chain.Then([this] { _finished = true; });
    }
    void Schedule(ParticleData& particles) override {
        Record("schedule " + std::to_string(particles.Count));
        _data = &particles;
        // The data pointer and the flag must be set before the chain is scheduled, because its
        // steps may start at once on another thread.
        _finished = false;
        _chain.Schedule();
    }
    void Complete() override {
        // Waiting comes first, so the flag read afterwards tells whether the last step really ran.
        _chain.Complete();
        Record(_finished ? "complete" : "complete before the jobs finished");
    }
    std::vector<std::string> Log() {
        std::lock_guard lock(_mutex);
        return _log;
    }
    bool Finished() const { return _finished; }

private:
    void Record(std::string line) {
        std::lock_guard lock(_mutex);
        _log.push_back(std::move(line));
    }
    ParticleJobChain _chain;
    ParticleData* _data = nullptr;
    std::atomic<bool> _finished{false};
    std::mutex _mutex;
    std::vector<std::string> _log;
};

/// A quiet system with the shifting hook attached.
class HookedSystem : public ::testing::Test {
protected:
    ParticleScene scene;
    ParticleSystem& ps = scene.Add(Quiet());
    ShiftHook hook;
    // The hook is declared after the scene and therefore destroyed before it. A test has to detach
    // the hook or destroy the system before it ends, or the system would keep a pointer to a dead
    // hook.
    HookedSystem() { ps.SetJobHook(&hook); }
};

TEST_F(HookedSystem, JobsRunAfterEachUpdateAndFinishBeforeTheNextOne) {
    ps.Emit(64);
    scene.app.Frames(3);
    // Each update completes the previous run before scheduling its own, so the third run has no
    // "complete" yet.
    EXPECT_EQ(hook.Log(), (std::vector<std::string>{"schedule 64", "complete", "schedule 64", "complete", "schedule 64"}));

    const ParticleData& data = ps.Particles();  // reading waits for the running jobs
    EXPECT_TRUE(hook.Finished());
    // Three runs of +1 m each; a run overwritten by an update would leave x below 3.
    for (int k = 0; k < data.Count; ++k) ASSERT_FLOAT_EQ(data.Positions[std::size_t(k)].x, 3) << "particle " << k;
    ps.SetJobHook(nullptr);
}

TEST_F(HookedSystem, NothingIsScheduledWhileTimeStands) {
    ps.Emit(4);
    Time::SetTimeScale(0);
    scene.Run(0.1f);
    EXPECT_TRUE(hook.Log().empty());
    ps.SetJobHook(nullptr);
}

TEST_F(HookedSystem, DestroyingTheSystemWaitsForItsJobs) {
    ps.Emit(64);
    scene.app.Frames(1);
    Object::Destroy(&scene.emitter);
    scene.app.Frames(1);  // the update completes the first run and schedules again; then the destroy
    EXPECT_TRUE(hook.Finished());
    EXPECT_EQ(hook.Log().back(), "complete");
}

}  // namespace
