// The component's life: its arrays follow enable and disable, and what it reads when.
#include "fixtures/HeadlessApp.h"
#include "game/effects/DropSystem.h"
#include "game/effects/SelfCollision.h"
#include "runtime/jobs/JobArena.h"

#include <gtest/gtest.h>

using runtime::Vector3;

namespace {

class SelfCollisionLife : public ::testing::Test {
protected:
    void AddApproachingPair() {
        drops.AddDrop({0, 0, 0}, {1, 0, 0}, 0.1f);
        drops.AddDrop({0.08f, 0, 0}, {-1, 0, 0}, 0.1f);
    }

    runtime::JobArena _arena{2};
    fixtures::HeadlessApp _app;
    runtime::Object& _object = runtime::Object::Create("blood");
    fixtures::DropSystem& drops = _object.AddComponent<fixtures::DropSystem>(_arena, 100);
};

TEST_F(SelfCollisionLife, EnableAllocatesAtTheCurrentMaximumAndDisableFrees) {
    auto& collision = _object.AddComponent<SelfCollision>();
    EXPECT_EQ(collision.SortKeys().size(), 100u);
    EXPECT_TRUE(collision.HasCollisionQueue());

    collision.SetEnabled(false);
    EXPECT_TRUE(collision.SortKeys().empty());
    EXPECT_FALSE(collision.HasCollisionQueue());

    drops.Max = 300;
    collision.SetEnabled(true);
    EXPECT_EQ(collision.SortKeys().size(), 300u);
    EXPECT_TRUE(collision.HasCollisionQueue());
}

TEST_F(SelfCollisionLife, DisabledComponentLeavesTheDropsAlone) {
    AddApproachingPair();
    auto& collision = _object.AddComponent<SelfCollision>();
    collision.SetEnabled(false);
    drops.Step();
    EXPECT_EQ(drops.Positions[0], Vector3(0, 0, 0));

    collision.SetEnabled(true);
    drops.Step();
    EXPECT_NE(drops.Positions[0], Vector3(0, 0, 0));
}

// The bounce is read at every update; the radius scale only when the component is enabled.
TEST_F(SelfCollisionLife, BounceFollowsTheSystemWhileTheRadiusScaleStaysAsEnabled) {
    AddApproachingPair();
    _object.AddComponent<SelfCollision>();
    drops.Bounce = 1;
    drops.RadiusScale = 0.5f;  // would leave the drops 0.03 m apart
    drops.Step();
    EXPECT_NEAR(drops.Velocities[0].x, -1.0f, 1e-5f);
    EXPECT_NEAR(drops.Velocities[1].x, 1.0f, 1e-5f);
}

TEST_F(SelfCollisionLife, DropsBeyondTheMaximumTakenAtEnableAreLeftOut) {
    drops.Max = 2;
    AddApproachingPair();
    _object.AddComponent<SelfCollision>();
    drops.AddDrop({0.16f, 0, 0}, {-1, 0, 0}, 0.1f);  // overlaps the second drop
    drops.Step();
    EXPECT_EQ(drops.Positions[2], Vector3(0.16f, 0, 0));
    EXPECT_NEAR(drops.Positions[1].x, 0.09f, 1e-6f);
}

}  // namespace
