#include "FighterKit.h"
#include "game/frame/Clock.h"
#include "game/ragdoll/ConfigurableJointWrapper.h"
#include "game/wrestler/WrestlerHealth.h"
#include "game/wrestler/WrestlerLocomotion.h"

#include <gtest/gtest.h>

using namespace wrestler_tests;
using Strings = std::vector<std::string>;

namespace {

// The physics engine breaks the part's joint in the next step and reports it.
void BreakJoint(BodyPart& part) {
    part.JointWrapper()->SetBreakForce(0);
    Ragdolls::Engine::Clock::SimulatePhysics(0.01f);
}

TEST(WrestlerDismemberment, ForearmBleedsOnceAtTheCutOnly) {
    Ring ring;
    BreakJoint(ring.Left.Part("LowerArm_L"));
    EXPECT_TRUE(ring.Left.Part("Hand_L").Severed);
    EXPECT_EQ(ring.Events, Strings{"sound Dismember"});
    EXPECT_EQ(ring.BloodStartedAt, Strings{"LowerArm_L"});
    ASSERT_EQ(ring.Sounds.size(), 1u);
    EXPECT_EQ(ring.Sounds[0].Volume, 1);
    EXPECT_GE(ring.Sounds[0].Pitch, 0.9f);
    EXPECT_LE(ring.Sounds[0].Pitch, 1.0f);
    EXPECT_FALSE(ring.Left.Locomotion->Failed);

    // The hand, already severed, still bleeds from its own break but is not severed again.
    int severs = 0;
    ring.Left.Part("Hand_L").OnSever.Add([&](BodyPart*) { ++severs; });
    ring.App.Frames(5);  // the first "Dismember" has finished
    BreakJoint(ring.Left.Part("Hand_L"));
    EXPECT_EQ(severs, 0);
    EXPECT_EQ(ring.BloodStartedAt, (Strings{"LowerArm_L", "Hand_L"}));
    EXPECT_EQ(ring.Sounds.size(), 2u);
}

TEST(WrestlerDismemberment, LosingTheHeadFailsBeforeTheSound) {
    Ring ring;
    BreakJoint(ring.Right.Part("Chest"));  // the head hangs from the chest
    EXPECT_EQ(ring.Events, (Strings{"fell Right", "sound Dismember"}));
    EXPECT_EQ(ring.Right.Locomotion->Cause, Assets::Scripts::FallCause::Head);
    EXPECT_EQ(ring.BloodStartedAt, Strings{"Chest"});
    EXPECT_EQ(ring.Right.Health->Health(), 0);
    EXPECT_FALSE(ring.Left.Locomotion->Failed);
}

TEST(WrestlerDismemberment, OnlyTheExactNameCountsAsTheHead) {
    Ring ring;
    BodyPart& head = ring.Right.Part("Head");
    head.Name = "head";
    BreakJoint(head);
    EXPECT_FALSE(ring.Right.Locomotion->Failed);
    EXPECT_EQ(ring.Events, Strings{"sound Dismember"});
}

}  // namespace
