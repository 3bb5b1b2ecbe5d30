/*
 * Runs headless frames of chosen lengths and counts the events the clock raises in them. A clock
 * made by Init spends its first frame arming, so the tests give it one frame before they count
 * steps. After that, scaled frame time is cut into steps of h and the remainder is carried in a
 * buffer. The events are static and exist without a clock, so a handler stays subscribed until its
 * handle is removed. Further tests cover a rate change, a second Init, the RunUpdate switch and a
 * handler that throws.
 */
#include "fixtures/HeadlessApp.h"
#include "fixtures/LogCapture.h"
#include "game/frame/Clock.h"
#include "runtime/core/Time.h"
#include "runtime/physics/World.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using Ragdolls::Engine::Clock;
using runtime::Time;

namespace {

constexpr float h = 0.01f;

// Counts what the clock raises; unsubscribes on destruction so static events stay clean.
struct ClockProbe {
    int steps = 0, updates = 0, postSteps = 0;
    runtime::EventHandle pre, post, update;
    // The handlers capture this, so a probe has to stay where it was built. A copy would leave
    // them counting in the original, and both destructors would remove the same handles.
    ClockProbe() {
        pre = Clock::OnPrePhysics.Add([this](float step) {
            EXPECT_FLOAT_EQ(step, h);
            ++steps;
        });
        post = Clock::OnPostPhysics.Add([this](float) { ++postSteps; });
        update = Clock::OnUpdate.Add([this] { ++updates; });
    }
    ~ClockProbe() {
        Clock::OnPrePhysics.Remove(pre);
        Clock::OnPostPhysics.Remove(post);
        Clock::OnUpdate.Remove(update);
    }
};

struct StepCase {
    // Becomes the suffix of the generated test's name, so it must be unique and hold just letters,
    // digits or underscores.
    const char* name;
    float frameTime;  // real seconds per frame
    float timeScale;
    int frames;
    int expectedSteps;
};

class ClockSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(ClockSteps, TakeWholeStepsOfExactlyH) {
    const StepCase& c = GetParam();
    fixtures::HeadlessApp app;
    Clock::Init(300);
    app.Frames(1, h);  // arms Ready
    // Built after the arming frame, so the counts cover c.frames alone.
    ClockProbe probe;
    // Scales the time that reaches the buffer: frames of h at scale 0.5 bring h/2 each, which
    // gives the same 4 steps in 10 frames as real frames of h/2. At scale 0 no step is taken, yet
    // OnUpdate still comes in all 10 frames.
    Time::SetTimeScale(c.timeScale);
    app.Frames(c.frames, c.frameTime);
    EXPECT_EQ(probe.steps, c.expectedSteps);
    EXPECT_EQ(probe.postSteps, c.expectedSteps);
    EXPECT_EQ(probe.updates, c.frames) << "OnUpdate is raised once per frame, steps or not";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClockSteps,
    ::testing::Values(
        // h/2 frames: the buffer reads h/2, then h (not more than h: no step), then 1.5h (a step).
        StepCase{"half_step_frames_two", h / 2, 1, 2, 0}, StepCase{"half_step_frames_three", h / 2, 1, 3, 1},
        StepCase{"half_step_frames_ten", h / 2, 1, 10, 4},
        // 2.5h: two whole steps, the half goes to the buffer and tips it every second frame.
        StepCase{"two_and_a_half_once", 2.5f * h, 1, 1, 2}, StepCase{"two_and_a_half_thrice", 2.5f * h, 1, 3, 7},
        StepCase{"exact_steps", h, 1, 10, 10}, StepCase{"time_scale_half", h, 0.5f, 10, 4},
        StepCase{"time_scale_zero", h, 0, 10, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Clock, FrameRateChangeRearmsBeforeStepping) {
    fixtures::HeadlessApp app;
    Clock* clock = Clock::Init(300);
    EXPECT_FALSE(clock->Ready);
    EXPECT_EQ(Clock::TargetFrameRate(), 300);
    ClockProbe probe;
    app.Frames(1, h);
    EXPECT_TRUE(clock->Ready);
    EXPECT_EQ(probe.updates, 0) << "the arming frame does nothing else";
    app.Frames(1, h);
    EXPECT_EQ(probe.steps, 1);

    // A new rate clears Ready, so the next frame is spent arming again: steps and updates both
    // stay at 1 through it and go on in the frame after.
    Clock::SetTargetFrameRate(60);
    EXPECT_FALSE(clock->Ready);
    EXPECT_EQ(clock->StoredTargetFrameRate(), 60);
    app.Frames(1, h);
    EXPECT_EQ(probe.steps, 1);
    EXPECT_EQ(probe.updates, 1);
    app.Frames(1, h);
    EXPECT_EQ(probe.steps, 2);
}

TEST(Clock, SecondInitKeepsTheClockAndItsRate) {
    fixtures::HeadlessApp app;
    Clock* first = Clock::Init(300);
    // The rate of 30 is ignored because a clock already exists.
    EXPECT_EQ(Clock::Init(30), first);
    EXPECT_EQ(Clock::TargetFrameRate(), 300);
}

TEST(Clock, RunUpdateFalseStepsAndRaisesNothing) {
    fixtures::HeadlessApp app;
    Clock::Init(300);
    app.Frames(1, h);
    ClockProbe probe;
    int fixed = 0;
    const auto fixedHandle = Clock::OnFixedUpdate.Add([&] { ++fixed; });
    Clock::RunUpdate = false;
    app.Frames(5, h);
    // The counts can't be negative, so a sum of 0 means that none of the three events was raised.
    EXPECT_EQ(probe.steps + probe.updates + fixed, 0);
    Clock::RunUpdate = true;
    app.Frames(5, h);
    // Five frames of h give five steps, not ten: the time that passed while RunUpdate was false is
    // not made up later.
    EXPECT_EQ(probe.steps, 5);
    EXPECT_GT(fixed, 0);
    Clock::OnFixedUpdate.Remove(fixedHandle);
}

TEST(Clock, NothingIsRaisedBeforeInit) {
    fixtures::HeadlessApp app;
    ClockProbe probe;
    app.Frames(10, h);
    EXPECT_EQ(probe.steps + probe.updates, 0);
}

TEST(Clock, ThrowingPrePhysicsHandlerIsLoggedAndTheStepStillTaken) {
    fixtures::HeadlessApp app;
    fixtures::LogCapture log;
    Clock::Init(300);
    app.Frames(1, h);
    bool laterHandlerCalled = false;
    const auto thrower = Clock::OnPrePhysics.Add([](float) { throw std::runtime_error("pre-physics failed"); });
    const auto later = Clock::OnPrePhysics.Add([&](float) { laterHandlerCalled = true; });
    ClockProbe probe;  // added after the thrower: not reached in that raise
    app.Frames(1, h);
    EXPECT_EQ(probe.postSteps, 1) << "the step and OnPostPhysics follow a failing OnPrePhysics";
    EXPECT_EQ(probe.updates, 1);
    // The exception ends that raise, so handlers added after the thrower are skipped, while the
    // other events still reach the probe.
    EXPECT_FALSE(laterHandlerCalled);
    EXPECT_EQ(runtime::physics::World::Instance().StepCount(), 1);
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("pre-physics failed\n"), std::string::npos) << "message, line break, stack trace";
    // Removed by hand because the event outlives the test and the second handler refers to a local
    // variable.
    Clock::OnPrePhysics.Remove(thrower);
    Clock::OnPrePhysics.Remove(later);
}

}  // namespace
