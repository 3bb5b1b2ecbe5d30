/*
 * Checks when coroutines started on a component resume, and when they are disposed. The sample
 * routines record frame numbers, or negative markers where only the order matters, in a Trace that
 * has to outlive them because they keep a reference to it. The tests start them on a host and
 * advance the app frame by frame.
 */
#include "fixtures/HeadlessApp.h"
#include "runtime/core/Object.h"
#include "runtime/core/Time.h"

#include <gtest/gtest.h>

#include <vector>

using namespace runtime;

namespace {

class Host : public Component {};

struct Trace {
    std::vector<long> frames;
    bool disposed = false;
};

// Lives inside a coroutine's frame, so its destructor shows when that frame is destroyed, whether
// the routine finished or was stopped at a wait.
struct DisposeMark {
    Trace* trace;
    ~DisposeMark() { trace->disposed = true; }
};

Routine CountFrames(Trace& t, int n) {
    DisposeMark mark{&t};
    for (int i = 0; i < n; ++i) {
        t.frames.push_back(Time::FrameCount());
        co_await NextFrame{};
    }
}

Routine WaitGame(Trace& t, float seconds) {
    co_await WaitForSeconds{seconds};
    t.frames.push_back(Time::FrameCount());
}

Routine WaitReal(Trace& t, float seconds) {
    co_await WaitForSecondsRealtime{seconds};
    t.frames.push_back(Time::FrameCount());
}

Routine Child(Trace& t) {
    t.frames.push_back(-1);
    co_await NextFrame{};
    t.frames.push_back(-2);
}

Routine Parent(Trace& t) {
    co_await Child(t);
    t.frames.push_back(-3);
}

class Routines : public ::testing::Test {
protected:
    fixtures::HeadlessApp app;
    Object& object = Object::Create("host");
    Host& host = object.AddComponent<Host>();
    Trace trace;
};

TEST_F(Routines, RunToTheFirstWaitAtOnceThenOncePerFrame) {
    host.StartRoutine(CountFrames(trace, 3));
    EXPECT_EQ(trace.frames, (std::vector<long>{0}));
    // The second and third entries come in frames 1 and 2; the third frame ends the loop, which
    // disposes the routine.
    app.Frames(3);
    EXPECT_EQ(trace.frames, (std::vector<long>{0, 1, 2}));
    EXPECT_TRUE(trace.disposed);
}

TEST_F(Routines, GameTimeWaitsStandStillAtTimeScaleZeroButRealTimeWaitsGoOn) {
    Trace real;
    Time::SetTimeScale(0);
    host.StartRoutine(WaitGame(trace, 0.05f));
    host.StartRoutine(WaitReal(real, 0.05f));
    app.Frames(10);
    EXPECT_TRUE(trace.frames.empty());
    ASSERT_EQ(real.frames.size(), 1u);
    // Five frames make up the wait, with one frame of slack for rounding.
    EXPECT_NEAR(real.frames[0], 5, 1) << "0.05 s of 0.01 s frames";
    Time::SetTimeScale(1);
    app.Frames(10);
    EXPECT_EQ(trace.frames.size(), 1u);
}

TEST_F(Routines, DeactivatingTheOwnerStopsAndDisposesThem) {
    host.StartRoutine(CountFrames(trace, 100));
    app.Frames(2);
    object.SetActive(false);
    // Disposal happens within SetActive, with no further frame needed.
    EXPECT_TRUE(trace.disposed);
    object.SetActive(true);
    app.Frames(2);
    // One entry at the start and one in each of two frames; switching the object back on does not
    // resume the routine.
    EXPECT_EQ(trace.frames.size(), 3u);
}

TEST_F(Routines, AwaitedRoutineRunsToItsEndFirst) {
    host.StartRoutine(Parent(trace));
    EXPECT_EQ(trace.frames, (std::vector<long>{-1}));
    app.Frames(1);
    // The parent goes on in the same frame in which its child finishes.
    EXPECT_EQ(trace.frames, (std::vector<long>{-1, -2, -3}));
}

}  // namespace
