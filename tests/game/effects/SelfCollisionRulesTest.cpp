// The pair rules: which drops collide, how far they are pushed and how their velocities change.
#include "fixtures/HeadlessApp.h"
#include "game/effects/DropSystem.h"
#include "game/effects/SelfCollision.h"
#include "runtime/jobs/JobArena.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

using runtime::Vector3;

namespace {

class SelfCollisionRules : public ::testing::Test {
protected:
    /// Adds the component (after the drops and settings are in place) and runs one update.
    void Step() {
        if (!_collision) _collision = &_object.AddComponent<SelfCollision>(_arena);
        drops.Step();
    }
    float Vx(int k) const { return drops.Velocities[k].x; }
    float Px(int k) const { return drops.Positions[k].x; }

    runtime::JobArena _arena{2};  // outlives the application that owns the drops' job group
    fixtures::HeadlessApp _app;
    runtime::Object& _object = runtime::Object::Create("blood");
    fixtures::DropSystem drops{_object};
    SelfCollision* _collision = nullptr;
};

TEST_F(SelfCollisionRules, ApproachingEqualDropsEachMoveHalfTheOverlapAway) {
    drops.AddDrop({0, 0, 0}, {1, 0, 0}, 0.1f);
    drops.AddDrop({0.08f, 0, 0}, {-1, 0, 0}, 0.1f);  // 0.02 m deep
    Step();
    EXPECT_NEAR(Px(0), -0.01f, 1e-6f);
    EXPECT_NEAR(Px(1), 0.09f, 1e-6f);
}

TEST_F(SelfCollisionRules, SeparatingOverlapGetsNoCorrection) {
    drops.AddDrop({0, 0, 0}, {-1, 0.5f, 0}, 0.1f);
    drops.AddDrop({0.08f, 0, 0}, {1, 0, 0}, 0.1f);
    Step();
    EXPECT_EQ(drops.Positions[0], Vector3(0, 0, 0));
    EXPECT_EQ(drops.Positions[1], Vector3(0.08f, 0, 0));
    EXPECT_EQ(drops.Velocities[0], Vector3(-1, 0.5f, 0));
    EXPECT_EQ(drops.Velocities[1], Vector3(1, 0, 0));
}

TEST_F(SelfCollisionRules, TouchingExactlyIsNoOverlap) {
    drops.AddDrop({0, 0, 0}, {1, 0, 0}, 0.125f);
    drops.AddDrop({0.125f, 0, 0}, {-1, 0, 0}, 0.125f);
    Step();
    EXPECT_EQ(Px(0), 0.0f);
    EXPECT_EQ(Px(1), 0.125f);
    EXPECT_EQ(Vx(0), 1.0f);
}

struct BounceCase {
    float bounce;
    float relativeVelocityAfter;  // along the line between the drops, m/s; 2 m/s before
};

class SelfCollisionBounce : public SelfCollisionRules, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(SelfCollisionBounce, HeadOnPairLeavesWithBounceTimesTheApproachSpeed) {
    drops.Settings().Collision.Bounce = GetParam().bounce;
    drops.AddDrop({0, 0, 0}, {1, 0, 0.3f}, 0.1f);
    drops.AddDrop({0.09f, 0, 0}, {-1, 0, 0}, 0.1f);
    Step();
    EXPECT_NEAR(Vx(1) - Vx(0), GetParam().relativeVelocityAfter, 1e-5f);
    EXPECT_NEAR(Vx(0) + Vx(1), 0.0f, 1e-5f) << "equal masses keep their momentum";
    EXPECT_EQ(drops.Velocities[0].z, 0.3f) << "the impulse acts along the line between the drops only";
}

INSTANTIATE_TEST_SUITE_P(Restitution, SelfCollisionBounce,
                         ::testing::Values(BounceCase{0, 0}, BounceCase{0.5f, 1}, BounceCase{1, 2}));

TEST_F(SelfCollisionRules, SmallDropMovesFartherByTheInverseVolumeRatio) {
    drops.AddDrop({0, 0, 0}, {1, 0, 0}, 0.05f);     // radius 0.025 m
    drops.AddDrop({0.06f, 0, 0}, {0, 0, 0}, 0.1f);  // radius 0.05 m: 8 times the volume
    Step();
    const float small = -Px(0);
    const float large = Px(1) - 0.06f;
    EXPECT_NEAR(small + large, 0.015f, 1e-6f) << "together they clear the whole overlap";
    EXPECT_NEAR(small / large, 8.0f, 1e-3f);
    EXPECT_NEAR(Vx(0) * 1 + Vx(1) * 8, 1.0f, 1e-4f) << "momentum, with mass as volume";
}

// Drop 0 and a big drop 2 overlap, but a drop between them in X that misses drop 0 and lies
// beyond the largest diameter ends drop 0's scan before drop 2 is reached.
struct CutOffCase {
    bool missBetween;
    bool overlapResolved;
};

class SelfCollisionCutOff : public SelfCollisionRules, public ::testing::WithParamInterface<CutOffCase> {};

TEST_P(SelfCollisionCutOff, ScanStopsAtTheFirstMissBeyondTheLargestDiameter) {
    drops.Settings().StartSize = 0.1f;
    drops.AddDrop({0, 0, 0}, {1, 0, 0}, 0.1f);
    drops.AddDrop({0.2f, 0, 0}, {-1, 0, 0}, 0.5f);  // grew past the start size: reaches drop 0
    if (GetParam().missBetween) drops.AddDrop({0.15f, 10, 0}, {0, 0, 0}, 0.1f);
    Step();
    EXPECT_EQ(Px(0) != 0.0f, GetParam().overlapResolved);
}

INSTANTIATE_TEST_SUITE_P(Sweep, SelfCollisionCutOff,
                         ::testing::Values(CutOffCase{false, true}, CutOffCase{true, false}));

TEST_F(SelfCollisionRules, CoincidentAndSizelessDropsAreLeftAlone) {
    drops.AddDrop({0, 0, 0}, {1, 0, 0}, 0.1f);
    drops.AddDrop({0, 0, 0}, {-1, 0, 0}, 0.1f);
    drops.AddDrop({1, 0, 0}, {1, 0, 0}, 0.1f);
    drops.AddDrop({1.01f, 0, 0}, {-1, 0, 0}, 0.0f);
    Step();
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Px(k), k < 2 ? 0.0f : (k == 2 ? 1.0f : 1.01f)) << k;
        EXPECT_TRUE(std::isfinite(Vx(k))) << k;
    }
}

TEST_F(SelfCollisionRules, ADropInTwoPairsGetsBothCorrections) {
    drops.AddDrop({0, 0, 0}, {1, 0, 0}, 0.1f);
    drops.AddDrop({0.08f, 0, 0}, {0, 0, 0}, 0.1f);
    drops.AddDrop({0.16f, 0, 0}, {-1, 0, 0}, 0.1f);
    Step();
    EXPECT_NEAR(Px(0), -0.01f, 1e-6f);
    EXPECT_NEAR(Px(2), 0.17f, 1e-6f);
    EXPECT_NEAR(Px(1), 0.08f, 1e-6f) << "pushed equally from both sides";
    EXPECT_NEAR(Vx(0) + Vx(1) + Vx(2), 0.0f, 1e-5f);
}

// Among drops that overlap at most one other and have no other drop near enough to reach once
// pushed, the sweep corrects exactly the approaching pairs that testing every pair finds.
TEST_F(SelfCollisionRules, SweepFindsThePairsThatAllPairsTestingFinds) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0, 1);
    const int count = 6000;
    const float margin = 0.05f;  // farther than any push
    drops.Settings().MaxParticles = count;
    drops.Settings().StartSize = 0.05f;
    for (int k = 0; k < count; ++k)
        drops.AddDrop({30 * unit(random), unit(random), unit(random)},
                      {unit(random) - 0.5f, unit(random) - 0.5f, unit(random) - 0.5f}, 0.02f + 0.03f * unit(random));
    const auto before = drops.Positions;
    const auto velocities = drops.Velocities;

    std::vector<int> partner(count, -1), overlaps(count, 0), near(count, 0);
    for (int a = 0; a < count; ++a)
        for (int b = a + 1; b < count; ++b) {
            const float reach = (drops.Sizes[a] + drops.Sizes[b]) * 0.5f;
            const float distance = glm::length(before[a] - before[b]);
            if (distance < reach + margin) ++near[a], ++near[b];
            if (distance < reach) ++overlaps[a], ++overlaps[b], partner[a] = b, partner[b] = a;
        }
    Step();

    int pairs = 0;
    for (int a = 0; a < count; ++a) {
        const bool moved = drops.Positions[a] != before[a];
        if (near[a] == 0) {
            EXPECT_FALSE(moved) << a;
            continue;
        }
        const int b = partner[a];
        if (overlaps[a] != 1 || near[a] != 1 || near[b] != 1) continue;
        const bool approaching = glm::dot(velocities[a] - velocities[b], before[a] - before[b]) <= 0;
        EXPECT_EQ(moved, approaching) << a << " with " << b;
        pairs += approaching;
    }
    EXPECT_GT(pairs, 10) << "the cloud should hold enough isolated pairs to show anything";
}

}  // namespace
