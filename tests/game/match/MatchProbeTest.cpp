// The headless report's watcher: why and when a fighter fell, how much health went to blows that
// splashed, each fighter's track and the list of blows it took.
#include "MatchKit.h"
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerDamage.h"
#include "game/wrestler/WrestlerHealth.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/core/Object.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/RigidBody.h"
#include "runtime/storage/Json.h"
#include "launch/MatchProbe.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Assets::Scripts::FallCause;
using Assets::Scripts::Wrestler;
using Ragdolls::Engine::Physics::BodyPart;

// The pointers are null until Start has run, so each test calls it before anything else. Blow and
// Fighter then act on the same live match: one feeds the probe a contact, the other reads back
// what it recorded.
class Probe : public ::testing::Test {
protected:
    match_tests::LiveMatch match;
    Wrestler* red = nullptr;
    Wrestler* blue = nullptr;
    Scenes::MatchProbe* probe = nullptr;

    // Once the round is up, adds the probe, sets its options before another frame runs, and then
    // runs frames until red's centre of mass has moved off the origin.
    void Start(float trackInterval = 0, bool listBlows = false) {
        ASSERT_TRUE(match.WaitForRound());
        red = match.Fighter("Red");
        blue = match.Fighter("Blue");
        probe = &runtime::Object::Create("Probe").AddComponent<Scenes::MatchProbe>();
        probe->TrackInterval = trackInterval;
        probe->ListBlows = listBlows;
        while (glm::length(red->BodyParts->CenterOfMass) < 1e-5f) match.App.Frames(1, 1.0f / 60);
    }
    // Each call asks for a new report, so the result is a snapshot and does not follow later
    // blows. An unknown name gives a null value.
    runtime::Json Fighter(const char* name) const {
        const runtime::Json report = runtime::Json::parse(probe->Report(1, 1));
        for (const runtime::Json& f : report["fighters"])
            if (f["name"].get<std::string>() == name) return f;
        return {};
    }
    /// A blow on red's chest by blue's right hand moving at `handSpeed` m/s after the contact,
    /// raised by the chest as the physics raises it.
    void Blow(float handSpeed, float contactSpeed) {
        BodyPart& hand = *blue->BodyParts->GetBodyPart("Hand_R");
        // The hand's own velocity and the contact's relative velocity are set apart from each
        // other, so a test can vary how the hand goes on while the contact stays the same.
        hand.Body->SetVelocity({handSpeed, 0, 0});
        runtime::physics::Collision c;
        c.collider = hand.Colliders.at(0).Get();
        c.RelativeVelocity = {contactSpeed, 0, 0};
        c.Contacts.push_back({});
        BodyPart* chest = red->BodyParts->GetBodyPart("Chest");
        // The event is raised directly, with no physics step, so the damage is done by the time
        // Blow returns and no frame has to run before the health is read.
        chest->OnCollision.Raise(c, chest);
    }
};

TEST_F(Probe, ReportsWhyWhenAndHowHighAFighterFell) {
    Start();
    match.App.Frames(30, 1.0f / 60);
    // Taken just before the fall, with no frame in between, since this is the height the probe
    // should record.
    const float hips = red->Locomotion->Hips->Position().y;
    red->Locomotion->Fail(FallCause::Outside);
    const runtime::Json fell = Fighter("Red");
    EXPECT_EQ(fell["cause"], "outside");
    // Thirty frames are 0.5 s of real time, about 0.25 s at the game speed of 0.5, which leaves
    // room above the 0.1 s asked for.
    EXPECT_GT(fell["fall_time"].get<float>(), 0.1f);
    EXPECT_NEAR(fell["fall_hips_height"].get<float>(), hips, 1e-4f);
    EXPECT_NEAR(fell["standing_height"].get<float>(), 1.55f, 0.2f);
    const runtime::Json standing = Fighter("Blue");
    EXPECT_TRUE(standing["cause"].is_null());
    EXPECT_TRUE(standing["fall_time"].is_null());
}

TEST_F(Probe, SplitsTheHealthLostIntoBlowsThatSplashedAndTheRest) {
    Start();
    Blow(30, 10);  // a thrown hand: it splashes
    Blow(0.5f, 10);  // the same contact from a hand at rest does not
    const runtime::Json f = Fighter("Red");
    EXPECT_EQ(f["splashing_blows_taken"], 1);
    const float lost = f["health_lost"].get<float>();
    const float splashed = f["health_lost_to_splashes"].get<float>();
    EXPECT_NEAR(lost, 100 - red->Health->Health(), 1e-3f);
    EXPECT_GT(splashed, 0);
    // Both contacts have a speed of 10 and cost the same health, but only the first splashes, so
    // its share is half of the total.
    EXPECT_NEAR(splashed, lost / 2, 1e-3f) << "the two blows took the same";
    // Failing empties the health. If the probe counted that as a blow, health_lost would jump from
    // the two blows' sum to the full 100.
    red->Locomotion->Fail(FallCause::Boundary);  // the fall's zeroing is no blow
    EXPECT_NEAR(Fighter("Red")["health_lost"].get<float>(), lost, 1e-3f);
}

TEST_F(Probe, ListsEachBlowWithItsStrikerHowFastItWentOnAndWhatItTookWhenAsked) {
    Start(0, true);
    const float before = red->Health->Health();
    Blow(30, 10);
    const float afterPunch = red->Health->Health();
    Blow(0.5f, 4);
    const runtime::Json blows = Fighter("Red")["blows"];
    // The live match may have produced blows of its own before these, so the cases below take the
    // last two entries instead of the first.
    ASSERT_GE(blows.size(), 2u);
    // What each entry should hold: the contact speed at index 3, the hand's speed afterwards at 5,
    // the health taken at 6 and the punch mark at 7. The hand that goes on at 30 counts as a
    // punch, the one at 0.5 does not.
    const struct {
        const runtime::Json& blow;
        float contact, wentOn, lost;
        int punch;
    } cases[] = {{blows[blows.size() - 2], 10, 30, before - afterPunch, 1},
                 {blows.back(), 4, 0.5f, afterPunch - red->Health->Health(), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blow.dump());
        EXPECT_EQ(c.blow[1], "Hand_R");
        EXPECT_EQ(c.blow[2], "Chest");
        EXPECT_NEAR(c.blow[3].get<float>(), c.contact, 1e-4f);
        EXPECT_GE(c.blow[4].get<float>(), 0) << "how fast the hand came in";
        EXPECT_NEAR(c.blow[5].get<float>(), c.wentOn, 1e-3f);
        EXPECT_GT(c.lost, 0);
        EXPECT_NEAR(c.blow[6].get<float>(), c.lost, 1e-4f);
        EXPECT_EQ(c.blow[7], c.punch);
    }
    for (const runtime::Json& b : blows) EXPECT_GT(b[6].get<float>(), 0) << "only blows that took health: " << b.dump();
}

TEST_F(Probe, TracksEachFighterWhenAsked) {
    Start(0.1f);
    match.App.Frames(120, 1.0f / 60);  // 1 s of physics at the game speed of 0.5
    for (const char* name : {"Red", "Blue"}) {
        const runtime::Json track = Fighter(name)["track"];
        // One second at a sample each 0.1 s gives about ten samples; asking for nine allows for
        // rounding at the ends.
        ASSERT_GE(track.size(), 9u) << name;
        EXPECT_EQ(track[0].size(), 11u);
        EXPECT_FLOAT_EQ(track[0][0].get<float>(), 0) << "the first sample is where it starts";
        EXPECT_NEAR(track[2][0].get<float>() - track[1][0].get<float>(), 0.1f, 1e-3f);
        const runtime::Json& last = track.back();
        EXPECT_GT(last[2].get<float>(), 1.0f) << name << "'s hips stand";
        EXPECT_LT(last[4].get<float>(), 45.0f) << name << "'s chest is near upright";
        // The name is a plain character pointer, so it is compared through std::string; comparing
        // it with the literal directly would compare addresses.
        EXPECT_FLOAT_EQ(last[8].get<float>(), (name == std::string("Red") ? red : blue)->Health->Health());
    }
}

// With neither option set, the two keys must be missing from the report altogether, not present
// with empty lists.
TEST(ProbeUnasked, ReportsNoTrackAndNoBlows) {
    match_tests::LiveMatch match;
    ASSERT_TRUE(match.WaitForRound());
    auto& probe = runtime::Object::Create("Probe").AddComponent<Scenes::MatchProbe>();
    match.App.Frames(10, 1.0f / 60);
    const runtime::Json report = runtime::Json::parse(probe.Report(1, 1));
    for (const runtime::Json& f : report["fighters"]) {
        EXPECT_FALSE(f.contains("track"));
        EXPECT_FALSE(f.contains("blows"));
    }
}

}  // namespace
