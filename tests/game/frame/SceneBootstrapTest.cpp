/*
 * Loads a small generated scene and follows, frame by frame, how the bootstrap brings it up. Build
 * fills SceneData with the objects to activate and the components to awaken and start. Recorder
 * components then write what happens to them into a shared journal together with the frame number,
 * and the fixture adds an entry when the clock raises OnUpdate. The tests read the journal to
 * check the order, the frame of each step and what a failing awake changes. Load has to come first
 * in a test, as it registers the scene, runs frame 1 and subscribes to the clock.
 */
#include "fixtures/HeadlessApp.h"
#include "fixtures/LogCapture.h"
#include "game/frame/Clock.h"
#include "game/frame/SceneData.h"
#include "game/frame/SceneHandler.h"
#include "runtime/core/Object.h"
#include "runtime/core/Time.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Ragdolls::Engine;
using namespace Ragdolls::Engine::SceneManagement;
using runtime::Object;

namespace {

// What happened in which frame, in order, across the bootstrap.
struct Journal {
    std::vector<std::pair<long, std::string>> entries;
    void Note(std::string what) { entries.emplace_back(runtime::Time::FrameCount(), std::move(what)); }
};

class Recorder : public runtime::Component, public IOnAwake, public IOnStart {
public:
    // Must be set before the object comes up, because the callbacks use it unchecked.
    Journal* journal = nullptr;
    bool throwOnAwake = false;
    void OnAwake() override {
        // Noted before the throw, so a failing awake still leaves its entry.
        journal->Note("awake " + Name());
        if (throwOnAwake) throw std::runtime_error("awake failed on " + Name());
    }
    void OnStart() override { journal->Note("start " + Name()); }

protected:
    void OnEnable() override { journal->Note("enable " + Name()); }
};

struct BootstrapScene {
    // The awake and start lists take the first objects of the scene, so counts above objects have
    // no further effect.
    int objects = 2, awakes = 2, starts = 2;
    bool failFirstAwake = false;
};

void Build(runtime::Scene& scene, Journal& journal, const BootstrapScene& shape) {
    auto& data = scene.CreateObject("SceneData").AddComponent<SceneData>();
    Object& indicator = scene.CreateObject("Loading");
    // Hidden at first, so a test that finds it active knows that the run switched it on.
    indicator.SetActive(false);
    data.LoadingIndicator = &indicator;
    for (int i = 0; i < shape.objects; ++i) {
        Object& o = scene.CreateObject("object" + std::to_string(i));
        auto& r = o.AddComponent<Recorder>();
        r.journal = &journal;
        r.throwOnAwake = shape.failFirstAwake && i == 0;
        if (i < shape.awakes) data.OnAwake.emplace_back(&r);
        if (i < shape.starts) data.OnStart.emplace_back(&r);
        data.ActiveGameObjects.emplace_back(&o);
        o.SetActive(false);  // stored inactive: the bootstrap brings it up
    }
}

class Bootstrap : public ::testing::Test {
protected:
    fixtures::HeadlessApp app;
    Journal journal;
    long clockFrames = 0;  // frames in which the clock raised OnUpdate
    runtime::EventHandle update = 0;

    void Load(const BootstrapScene& shape) {
        // The builder is kept under its name and runs later, during the frame below, so it holds
        // its own copy of shape.
        runtime::SceneManager::Register("Boot", [this, shape](runtime::Scene& s) { Build(s, journal, shape); });
        runtime::SceneManager::LoadScene("Boot");
        app.Frames(1);  // the load happens at the end of this frame and starts the run
        update = Clock::OnUpdate.Add([this] { journal.Note("clock"); });
    }
    // Runs before the members are destroyed, so the handler can't write to a journal that is gone.
    ~Bootstrap() override { Clock::OnUpdate.Remove(update); }

    long FirstFrameOf(const std::string& what) const {
        for (const auto& [frame, entry] : journal.entries)
            if (entry == what) return frame;
        // Frames with entries count from 1, so a result above 0 also proves that the entry exists.
        return -1;
    }
};

TEST_F(Bootstrap, OneStepPerFrameThenTheClockRuns) {
    Load({});
    app.Frames(12);
    // Load frame 1: object0 comes up at once; then one entry per frame.
    EXPECT_EQ(FirstFrameOf("enable object0"), 1);
    EXPECT_EQ(FirstFrameOf("enable object1"), 2);
    EXPECT_EQ(FirstFrameOf("awake object0"), 3);
    EXPECT_EQ(FirstFrameOf("awake object1"), 4);
    EXPECT_EQ(FirstFrameOf("start object0"), 5);
    EXPECT_EQ(FirstFrameOf("start object1"), 6);
    // Held for N + A + S = 6 frames (2..7 count the waits), released at the end of frame 7;
    // the new clock arms in frame 8 and raises its first OnUpdate in frame 9.
    EXPECT_EQ(FirstFrameOf("clock"), 9);
    // The test never calls Clock::Init, so both the instance and the rate of 300 come from the
    // bootstrap.
    ASSERT_TRUE(Clock::_instance);
    EXPECT_EQ(Clock::TargetFrameRate(), 300);
}

TEST_F(Bootstrap, LoadingIndicatorShowsUntilOneFixedStepAfterRelease) {
    // With nothing to wait for, the run reaches the release within the load frame. The indicator
    // is still up then and goes in the next frame.
    Load({.objects = 0, .awakes = 0, .starts = 0});
    Object* indicator = SceneData::_instance->LoadingIndicator.Get();
    ASSERT_NE(indicator, nullptr);
    EXPECT_TRUE(indicator->ActiveSelf()) << "an empty scene releases the clock in the frame it began";
    EXPECT_TRUE(Clock::RunUpdate);
    app.Frames(1);
    EXPECT_FALSE(indicator->ActiveSelf());
}

TEST_F(Bootstrap, ThrowingAwakeIsLoggedOnceAndTheRunGoesOn) {
    fixtures::LogCapture log;
    Load({.failFirstAwake = true});
    app.Frames(12);
    EXPECT_GT(FirstFrameOf("awake object1"), 0);
    EXPECT_GT(FirstFrameOf("start object0"), 0);
    EXPECT_GT(FirstFrameOf("clock"), 0);
    const auto errors = log.Errors();
    // Exactly one error: the failed awake is not tried again, and the second object's awake and
    // the starts still follow.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("awake failed on object0\n"), std::string::npos);
}

TEST_F(Bootstrap, EveryAwakeRunsBeforeTheFirstStartAndEveryStartBeforeTheClock) {
    Load({.objects = 3, .awakes = 3, .starts = 3});
    // Three lists of 3 hold the clock for 9 frames, so by the count in the first test its first
    // OnUpdate comes in frame 12, well within 20.
    app.Frames(20);
    long lastAwake = 0, firstStart = 1 << 30, lastStart = 0;
    for (const auto& [frame, entry] : journal.entries) {
        // rfind with position 0 can only match at the start, which makes it a prefix test.
        if (entry.rfind("awake", 0) == 0) lastAwake = std::max(lastAwake, frame);
        if (entry.rfind("start", 0) == 0) firstStart = std::min(firstStart, frame), lastStart = std::max(lastStart, frame);
    }
    // Strictly less: the last awake and the first start may not even share a frame.
    EXPECT_LT(lastAwake, firstStart);
    EXPECT_LT(lastStart, FirstFrameOf("clock"));
}

}  // namespace
