// WrestlerLocomotion's own rules, on two still fighters: the attack's strengths and timer, the
// walk keys' count, the grounded switch, the stepping cycle's phase timer and the fall rules.
#include "LocomotionRig.h"
#include "game/match/model/GameLayers.h"
#include "game/match/GameUI.h"
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/ConfigurableJointWrapper.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/wrestler/FallCause.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerHealth.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/input/Input.h"
#include "runtime/physics/RigidBody.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace Assets::Scripts;
using runtime::input::Input;
using runtime::input::KeyCode;
using wrestler_tests::LocomotionRig;

// Upper and lower arm strengths, left then right.
std::array<float, 4> ArmStrengths(const Wrestler& w) {
    // Every expected Strengths in these tests follows the order of the names here. The named parts
    // must exist and have joints, since each lookup is dereferenced at once.
    std::array<float, 4> s{};
    const char* names[] = {"UpperArm_L", "LowerArm_L", "UpperArm_R", "LowerArm_R"};
    for (int i = 0; i < 4; ++i) s[i] = w.BodyParts->GetBodyPart(names[i])->JointWrapper()->Strength();
    return s;
}

using Strengths = std::array<float, 4>;

// Follows one attack through its stages: idle, pushing at 100, loose at 30 and 40 once the timer
// reaches 0.1 s, and back to the idle strengths on release. The steps are counted one by one
// because the change falls on the 11th, not the 10th.
TEST(WrestlerLocomotionAttack, PushesUntilTheTimerReachesATenthInSinglePrecisionThenGoesLoose) {
    LocomotionRig rig;
    WrestlerLocomotion& l = rig.Locomotion();
    EXPECT_EQ(ArmStrengths(*rig.Red), (Strengths{60, 160, 60, 160})) << "idle";
    l.SetAttacking(true);
    EXPECT_EQ(ArmStrengths(*rig.Red), (Strengths{100, 100, 100, 100}));
    // The push also fixes the mass of the arm parts and the hands, so they are read while the
    // attack is still on.
    for (const char* part : {"UpperArm_L", "LowerArm_L", "UpperArm_R", "LowerArm_R", "Hand_L", "Hand_R"})
        EXPECT_FLOAT_EQ(rig.Red->BodyParts->GetBodyPart(part)->Body->Mass(), 1) << part;
    // Ten steps of 0.01 s add up to just under 0.1 in single precision: the push runs an 11th.
    for (int step = 1; step <= 10; ++step) rig.Step();
    // Both bounds are needed: the sum must be below 0.1f for the push to go on, yet so close to it
    // that only rounding separates the two.
    EXPECT_LT(l.AttackTimer, 0.1f);
    EXPECT_NEAR(l.AttackTimer, 0.1f, 1e-5f);
    EXPECT_EQ(ArmStrengths(*rig.Red), (Strengths{100, 100, 100, 100})) << "still pushing";
    rig.Step();
    EXPECT_EQ(l.AttackTimer, 101);
    EXPECT_EQ(ArmStrengths(*rig.Red), (Strengths{30, 40, 30, 40})) << "loose";
    // The timer neither advances nor restarts after the arms go loose, so holding the attack does
    // not push again; only the release brings it back to 0.
    rig.Step();
    EXPECT_EQ(l.AttackTimer, 101) << "once per attack";
    l.SetAttacking(false);
    EXPECT_EQ(ArmStrengths(*rig.Red), (Strengths{60, 160, 60, 160}));
    EXPECT_EQ(l.AttackTimer, 0);
}

// Each side's push depends on its own hand, 300 without it and 100 with it, so losing the left one
// gives {300, 300, 100, 100}. All the releases here come well before 0.1 s, so the loose strengths
// of 30 and 40 never appear.
TEST(WrestlerLocomotionAttack, StrengthsBySide) {
    const struct {
        const char* name;
        bool leftHandSevered, rightHandSevered;
        int stepsBeforeRelease;
        bool beaten;
        Strengths pushing, released;
    } cases[] = {
        {"a handless left arm swings harder", true, false, 3, false, {300, 300, 100, 100}, {60, 160, 60, 160}},
        {"both hands gone", true, true, 3, false, {300, 300, 300, 300}, {60, 160, 60, 160}},
        {"a release before the tenth goes straight back", false, false, 5, false, {100, 100, 100, 100}, {60, 160, 60, 160}},
        {"a beaten fighter's arms go slack", false, false, 2, true, {100, 100, 100, 100}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LocomotionRig rig;
        WrestlerLocomotion& l = rig.Locomotion();
        // Index 0 is the left hand and 1 the right. The hands go before the attack starts, because
        // the strengths are checked as soon as it does.
        if (c.leftHandSevered) l.Hands[0]->Sever();
        if (c.rightHandSevered) l.Hands[1]->Sever();
        l.SetAttacking(true);
        EXPECT_EQ(ArmStrengths(*rig.Red), c.pushing);
        for (int i = 0; i < c.stepsBeforeRelease; ++i) rig.Step();
        EXPECT_NEAR(l.AttackTimer, 0.01f * c.stepsBeforeRelease, 1e-5f) << "the timer runs, hands or none";
        // Health reaches zero while the attack is on, so the release must leave the arms at 0
        // instead of restoring 60 and 160.
        if (c.beaten) rig.Red->Health->SetHealth(0);
        l.SetAttacking(false);
        EXPECT_EQ(ArmStrengths(*rig.Red), c.released);
        EXPECT_EQ(l.AttackTimer, 0);
    }
}

struct Keys {
    std::vector<KeyCode> down, up;  ///< this frame
    // When false, the keys still change but the fighter's controls skip the frame, which is how a
    // press can be missed.
    bool seen = true;  ///< the fighter's controls run in this frame
};

// The direction is a running sum of key transitions, not a reading of which keys are held: forward
// adds -1 when pressed and +1 when released, and back adds +1 when pressed. A release whose press
// was missed therefore ends at +1 with no key down. An attack pressed and released within one
// frame stays on, because the press wins over the release.
TEST(WrestlerLocomotionInput, WalkKeysCountTransitionsAndAnAttackSeenGoingDownHolds) {
    const struct {
        const char* name;
        std::vector<Keys> frames;
        int walkDirection;
        bool attacking;
    } cases[] = {
        {"forward pressed", {{{KeyCode::D}, {}}}, -1, false},
        {"forward pressed and released", {{{KeyCode::D}, {}}, {{}, {KeyCode::D}}}, 0, false},
        {"forward and back together", {{{KeyCode::D, KeyCode::A}, {}}}, 0, false},
        {"back pressed", {{{KeyCode::A}, {}}}, 1, false},
        {"a forward release whose press was never seen", {{{KeyCode::D}, {}, false}, {{}, {KeyCode::D}}}, 1, false},
        {"attack down and up in one frame", {{{KeyCode::S}, {KeyCode::S}}}, 0, true},
        {"attack down, then up", {{{KeyCode::S}, {}}, {{}, {KeyCode::S}}}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LocomotionRig rig;
        for (const Keys& frame : c.frames) {
            for (KeyCode k : frame.down) Input::InjectKeyDown(k);
            for (KeyCode k : frame.up) Input::InjectKeyUp(k);
            // The application frame passes for every entry, seen or not; only the fighter's own
            // frame is left out for an unseen one.
            rig.App.Frames(1);
            if (frame.seen) rig.Frame();
        }
        EXPECT_EQ(rig.Locomotion().WalkDirection(), c.walkDirection);
        EXPECT_EQ(rig.Locomotion().Attacking(), c.attacking);
        // Input is static and some cases end with a key still down, which must not carry over into
        // the next case.
        Input::InjectReleaseAll();
    }
}

// At exactly 1.7 over the ground the earlier state is kept, whichever it was. Only 1.701 lifts a
// grounded fighter off and only 1.699 grounds one in the air, and each switch sets the trunk's
// angular drag.
TEST(WrestlerLocomotionBalance, GroundedSwitchesOnlyOnEitherSideOfOnePointSeven) {
    const struct {
        float hips;
        bool groundedBefore, groundedAfter;
        float trunkDrag;  ///< after, or 0 when it is left alone
    } cases[] = {
        {1.7f, true, true, 0}, {1.7f, false, false, 0}, {1.701f, true, false, 0.05f}, {1.699f, false, true, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "hips at " << c.hips << ", grounded " << c.groundedBefore);
        LocomotionRig rig;
        WrestlerLocomotion& l = rig.Locomotion();
        l.GroundLayers = 0;  // the probe finds nothing, so the ground stays where the test puts it
        l.GroundHeight = 0;
        l.Grounded = c.groundedBefore;
        // 7 is neither of the drags a switch sets, 0.05 and 500, so finding it afterwards shows
        // that no switch took place.
        l.Chest->SetAngularDrag(7);
        l.Hips->SetPosition({l.Hips->Position().x, c.hips, 0});
        rig.Frame();
        EXPECT_EQ(l.Grounded, c.groundedAfter);
        EXPECT_FLOAT_EQ(l.Chest->AngularDrag(), c.trunkDrag == 0 ? 7 : c.trunkDrag);
    }
}

// Puts the cycle at the very end of a phase and runs a single step. The timer must have restarted
// and already moved on: 0.02 s after three of the hand-overs, and 0.01 s after the one from
// RightStep to LeftUp.
TEST(WrestlerLocomotionBalance, EachHandOverRunsTheNewPhaseInTheSameStep) {
    using C = WalkCycle;
    const struct {
        C from, to;
        float t;  ///< after the step, in steps of 0.01 s
    } cases[] = {{C::LeftUp, C::LeftStep, 2}, {C::LeftStep, C::RightUp, 2}, {C::RightUp, C::RightStep, 2},
                 {C::RightStep, C::LeftUp, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.from));
        LocomotionRig rig;
        WrestlerLocomotion& l = rig.Locomotion();
        rig.Step();
        rig.Frame();  // grounded over the mat, both feet down
        ASSERT_TRUE(l.Grounded);
        l.Stagger = true;
        l.WalkStep = c.from;
        // A full stepTime on the timer makes the next step the one that hands over.
        l.t = l.stepTime;
        rig.Step();
        EXPECT_EQ(l.WalkStep, c.to);
        EXPECT_NEAR(l.t, 0.01f * c.t, 1e-6f);
    }
}

TEST(WrestlerLocomotionFalls, TheRulesThresholdsAndTheSlip) {
    constexpr int Outside = GameLayers::OutsideRing, Opponent = GameLayers::RightFighter;
    const struct {
        const char* name;
        int layer;
        float aboveIt;  ///< of the centre of mass over what the ground probe hits, m
        float hipsShare;  ///< the hips' height over the floor, the opponent left out, of the standing height
        bool winnerDetermined, roundEnded;
        FallCause cause;
        bool slip;
    } cases[] = {
        {"sunk over the outside", Outside, 0.45f, 1, false, false, FallCause::Outside, false},
        {"high over the outside", Outside, 0.55f, 1, false, false, FallCause::None, false},
        {"down on the opponent", Opponent, 0.25f, 0.74f, false, false, FallCause::OnOpponent, true},
        {"over the opponent, not down", Opponent, 0.35f, 0.74f, false, false, FallCause::None, false},
        {"on the opponent once the winner is known", Opponent, 0.95f, 0.74f, true, true, FallCause::OnOpponent, false},
        {"over it once the winner is known", Opponent, 1.05f, 0.74f, true, true, FallCause::None, false},
        {"down on the opponent after the round's end", Opponent, 0.25f, 0.74f, false, true, FallCause::OnOpponent, false},
        {"standing over the opponent's arm", Opponent, 0.25f, 0.76f, false, false, FallCause::None, false},
        {"standing over it once the winner is known", Opponent, 0.95f, 0.76f, true, true, FallCause::None, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LocomotionRig rig;
        WrestlerLocomotion& l = rig.Locomotion();
        rig.Step();  // the centre of mass is known from the first step on
        const float centre = rig.Red->BodyParts->CenterOfMass.y;
        // The slab is placed relative to the measured centre, so each case keeps its distance
        // whatever the height of the rig's fighter.
        rig.SlabUnderRed(c.layer, centre - c.aboveIt);
        // The standing height is changed rather than the hips, which leaves the body where it is:
        // hips at 1.48 with a share of 0.74 give a standing height of 2.
        l.StandingHeight = l.Hips->Position().y / c.hipsShare;  // the mat's top is the floor, at 0
        // Both flags are static, so each case writes both instead of relying on what the one
        // before left.
        GameUI::WinnerDetermined = c.winnerDetermined;
        GameUI::RoundEnded = c.roundEnded;
        rig.Frame();
        EXPECT_EQ(l.Failed, c.cause != FallCause::None);
        EXPECT_EQ(l.Cause, c.cause);
        EXPECT_EQ(rig.Sounds, c.slip ? std::vector<std::string>{"Slip"} : std::vector<std::string>{});
    }
}

// The same slab gives no fall before the first physics step and an Outside fall after it, so the
// rules wait for a measured centre of mass instead of judging an unset one.
TEST(WrestlerLocomotionFalls, AreSkippedUntilTheCentreOfMassIsKnown) {
    LocomotionRig rig;
    rig.SlabUnderRed(GameLayers::OutsideRing, 1.2f);  // the body sunk deep over the outside
    rig.Frame();
    EXPECT_FALSE(rig.Locomotion().Failed);
    rig.Step();
    rig.Frame();
    EXPECT_EQ(rig.Locomotion().Cause, FallCause::Outside);
}

TEST(FallCause, NamesAsTheReportWritesThem) {
    const std::pair<FallCause, const char*> cases[] = {
        {FallCause::None, ""}, {FallCause::Health, "health"}, {FallCause::Head, "head"}, {FallCause::Boundary, "boundary"},
        {FallCause::Outside, "outside"}, {FallCause::OnOpponent, "on-opponent"}, {FallCause::Remote, "remote"},
    };
    // EXPECT_STREQ compares the characters, not the pointers, so the wording itself is pinned.
    for (const auto& [cause, name] : cases) EXPECT_STREQ(FallCauseName(cause), name);
}

}  // namespace
