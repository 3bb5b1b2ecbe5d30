// The component's life: its arrays follow enable and disable, and what it reads when.
#include "fixtures/HeadlessApp.h"
#include "game/effects/DropSystem.h"
#include "game/effects/SelfCollision.h"
#include "runtime/jobs/JobArena.h"
#include "runtime/particles/ParticleSystem.h"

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
    fixtures::DropSystem drops{_object, 100};
};

TEST_F(SelfCollisionLife, EnableAllocatesAtTheCurrentMaximumAndDisableFrees) {
    auto& collision = _object.AddComponent<SelfCollision>(_arena);
    EXPECT_EQ(collision.SortKeys().size(), 100u);
    EXPECT_TRUE(collision.HasCollisionQueue());

    collision.SetEnabled(false);
    EXPECT_TRUE(collision.SortKeys().empty());
    EXPECT_FALSE(collision.HasCollisionQueue());

    drops.Settings().MaxParticles = 300;
    collision.SetEnabled(true);
    EXPECT_EQ(collision.SortKeys().size(), 300u);
    EXPECT_TRUE(collision.HasCollisionQueue());
}

// Drops emitted at rest into one small ball overlap; the particle system's own updates spread
// them only while self-collision is enabled.
TEST_F(SelfCollisionLife, ParticleSystemRunsTheJobsAfterItsUpdateWhileEnabled) {
    runtime::particles::ParticleSystemSettings settings;
    settings.PlayOnAwake = false;
    settings.Emission.RateOverTime = 0;
    settings.StartSpeed = 0;
    settings.StartSize = 0.1f;
    settings.Shape.Type = runtime::particles::EmitterShape::Sphere;
    settings.Shape.Radius = 0.2f;
    settings.MaxParticles = 300;
    runtime::Object& emitter = runtime::Object::Create("splash");
    auto& system = emitter.AddComponent<runtime::particles::ParticleSystem>(settings);
    auto& collision = emitter.AddComponent<SelfCollision>(_arena);
    system.Emit(300);
    const auto start = system.Particles().Positions;

    collision.SetEnabled(false);
    _app.Frames(3);
    EXPECT_EQ(system.Particles().Positions, start);

    collision.SetEnabled(true);
    _app.Frames(3);
    const auto& spread = system.Particles();
    int moved = 0;
    for (int k = 0; k < spread.Count; ++k) moved += spread.Positions[k] != start[k];
    EXPECT_GT(moved, 100);
}

// The bounce is read at every update; the radius scale only when the component is enabled.
TEST_F(SelfCollisionLife, BounceFollowsTheSystemWhileTheRadiusScaleStaysAsEnabled) {
    AddApproachingPair();
    _object.AddComponent<SelfCollision>(_arena);
    drops.Settings().Collision.Bounce = 1;
    drops.Settings().Collision.RadiusScale = 0.5f;  // would leave the drops 0.03 m apart
    drops.Step();
    EXPECT_NEAR(drops.Velocities[0].x, -1.0f, 1e-5f);
    EXPECT_NEAR(drops.Velocities[1].x, 1.0f, 1e-5f);
}

TEST_F(SelfCollisionLife, DropsBeyondTheMaximumTakenAtEnableAreLeftOut) {
    drops.Settings().MaxParticles = 2;
    AddApproachingPair();
    _object.AddComponent<SelfCollision>(_arena);
    drops.AddDrop({0.16f, 0, 0}, {-1, 0, 0}, 0.1f);  // overlaps the second drop
    drops.Step();
    EXPECT_EQ(drops.Positions[2], Vector3(0.16f, 0, 0));
    EXPECT_NEAR(drops.Positions[1].x, 0.09f, 1e-6f);
}

}  // namespace
