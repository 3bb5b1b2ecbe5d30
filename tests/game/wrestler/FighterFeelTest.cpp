// Whole-match behaviour of the fighters, headless, with fixed steps and seeds, against generous
// physical bounds.
#include "fixtures/HeadlessApp.h"
#include "game/effects/AudioManager.h"
#include "game/effects/BloodManager.h"
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/settings/SettingsManager.h"
#include "game/wrestler/Bot.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerHealth.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/core/Object.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/physics/RigidBody.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>

#include <string>

using Assets::Scripts::AudioManager;
using Assets::Scripts::BloodManager;
using Assets::Scripts::Bot;
using Assets::Scripts::SettingsManager;
using Assets::Scripts::Wrestler;

namespace {

constexpr float FrameTime = 1.0f / 60;

// Plays the real match scene. The seed and the use of bots differ between tests, so each one calls
// Load itself, and red and blue are null until then.
class Match : public ::testing::Test {
protected:
    fixtures::HeadlessApp app;
    Wrestler* red = nullptr;
    Wrestler* blue = nullptr;

    // The switch and the settings are static and would leak into later tests. Restoring them here
    // also covers a test that an assertion ended early.
    ~Match() override {
        Bot::Enabled = false;
        SettingsManager::Current = {};
    }

    void Load(unsigned seed, bool bots = false) {
        // Has to be set before the scene loads, because a bot that finds the switch off removes
        // itself.
        Bot::Enabled = bots;
        Scenes::RegisterAll({.Seed = seed, .BotVsBot = bots});
        runtime::SceneManager::LoadScene("Game");
        app.Frames(1, FrameTime);
        // Whatever is not named "Red" counts as blue, so this relies on the scene holding just two
        // fighters.
        for (Wrestler* w : runtime::Object::FindObjectsOfType<Wrestler>()) (w->Name == "Red" ? red : blue) = w;
        ASSERT_TRUE(red && blue);
    }
    // The cast drops the fraction. As a float, FrameTime is a hair above 1/60, so Seconds(1) runs
    // 59 frames and not 60; the bounds in these tests are wide enough for that.
    void Seconds(double s) { app.Frames(static_cast<long>(s / FrameTime), FrameTime); }
    /// Runs until `done` holds or `limit` seconds of game time have passed; true if it held.
    template <class Done>
    bool RunUntil(double limit, Done done) {
        // The limit counts game time, so a slow machine doesn't shorten the run. The condition is
        // asked once more at the end, so that what the last frame did still counts.
        const double start = runtime::Time::GameTime();
        while (!done() && runtime::Time::GameTime() - start < limit) app.Frames(1, FrameTime);
        return done();
    }
    bool AnyFailed() const { return red->Locomotion->Failed || blue->Locomotion->Failed; }
    /// The settings slider's lowest dismemberment threshold, applied as the slider applies it.
    static void LowestDismemberThreshold() {
        SettingsManager::Current.DismemberThreshold = 500;
        // Storing the value alone would not tell those who listen for changes. The event reaches
        // only those subscribed by now, so tests call this after Load.
        SettingsManager::OnDismemberChanged.Raise(500.0f);
    }
    // Axis 0 is x, along which the fighters face each other, and 1 is the height.
    static float Hips(const Wrestler& w, int axis) { return w.Locomotion->Hips->Position()[axis]; }
};

TEST_F(Match, IdleFightersStayStanding) {
    Load(1);
    Seconds(1);
    // The height is taken after a second of settling, so the check below compares with the stance
    // the fighters really hold and not with the pose they were built in.
    const float standing = Hips(*red, 1);
    Seconds(20);
    for (const Wrestler* w : {red, blue}) {
        EXPECT_FALSE(w->Locomotion->Failed) << w->Name;
        EXPECT_GT(Hips(*w, 1), 0.8f * standing) << w->Name;
    }
}

// Red starts at −x facing +x: forward is +x, back −x.
struct WalkCase {
    const char* Name = "";
    bool Forward = true;  ///< which key is held
    unsigned Seed = 0;
    float MinDistance = 0;  ///< m the hips must go that way in 5 s
};

class Walking : public Match, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(Walking, HoldingAWalkKeyWalksThatWay) {
    const WalkCase& c = GetParam();
    Load(c.Seed);
    Seconds(1);
    const float startX = Hips(*red, 0);
    // The key is never released, so it stays held for the whole 5 s.
    runtime::input::Input::InjectKeyDown(c.Forward ? red->Locomotion->WalkForward : red->Locomotion->WalkBack);
    Seconds(5);
    EXPECT_FALSE(red->Locomotion->Failed);
    // The direction is relative to the fighter: forward is -1 even for red, whose forward is +x.
    // The distance check below therefore uses a sign of its own.
    EXPECT_EQ(red->Locomotion->WalkDirection(), c.Forward ? -1 : 1);
    EXPECT_GT((Hips(*red, 0) - startX) * (c.Forward ? 1.0f : -1.0f), c.MinDistance);
}

// The last argument turns each case's Name into the test's suffix, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Keys, Walking,
                         ::testing::Values(WalkCase{.Name = "TowardTheOpponent", .Forward = true, .Seed = 5, .MinDistance = 1.5f},
                                           WalkCase{.Name = "AwayFromTheOpponent", .Forward = false, .Seed = 3, .MinDistance = 0.5f}),
                         [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.Name); });

TEST_F(Match, AtTheLowestThresholdWalkingTearsNothing) {
    Load(5);
    Seconds(1);
    LowestDismemberThreshold();
    runtime::input::Input::InjectKeyDown(red->Locomotion->WalkForward);
    Seconds(3);  // the stepping load alone: the fighters have not met yet
    for (const Wrestler* w : {red, blue})
        for (const auto& part : w->BodyParts->BodyParts) EXPECT_FALSE(part->Severed) << w->Name << " lost " << part->Name;
}

TEST_F(Match, AtTheLowestThresholdBlowsTearLimbs) {
    int dismembered = 0;
    // Subscribed before loading, so that no sound of the match is missed. The comparison adds 1
    // for a matching name and 0 for others.
    const auto sound = AudioManager::OnPlaySound.Add([&](const std::string& name, bool, bool, float, float) { dismembered += name == "Dismember"; });
    Load(2, true);
    Seconds(1);
    LowestDismemberThreshold();
    const auto anySevered = [&] {
        for (const Wrestler* w : {red, blue})
            for (const auto& part : w->BodyParts->BodyParts)
                if (part->Severed) return true;
        return false;
    };
    // This expectation lets the test go on when it fails, so the listener, which writes to a local
    // counter, is still removed below.
    EXPECT_TRUE(RunUntil(20, anySevered)) << "no limb torn in 20 s of bot fighting";
    EXPECT_GT(dismembered, 0);
    AudioManager::OnPlaySound.Remove(sound);
}

TEST_F(Match, BotsLandPunchesThatSoundBleedAndEndTheRound) {
    int punches = 0, splashes = 0;
    const auto sound = AudioManager::OnPlaySound.Add([&](const std::string& name, bool, bool, float, float) { punches += name == "Punch"; });
    const auto splash = BloodManager::OnBloodOneShot.Add([&](float, runtime::Vector3, runtime::Vector3) { ++splashes; });
    Load(2, true);
    // Ends as soon as either fighter fails. The seed fixes the match, but the checks ask only that
    // blows had their effects, not who won.
    EXPECT_TRUE(RunUntil(40, [&] { return AnyFailed(); })) << "nobody failed in 40 s";
    EXPECT_GT(punches, 0);
    EXPECT_GT(splashes, 0);
    // The lower of the two healths is enough, since it doesn't matter which fighter was hurt.
    EXPECT_LT(std::min(red->Health->Health(), blue->Health->Health()), 100.0f);
    AudioManager::OnPlaySound.Remove(sound);
    BloodManager::OnBloodOneShot.Remove(splash);
}

}  // namespace
