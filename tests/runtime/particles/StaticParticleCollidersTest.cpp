/*
 * Sweeps a small sphere through a world of one ground plane and one box and checks where it stops.
 * A table of moves feeds a single parameterised test body, and a separate test covers emptying the
 * world. The expected positions are those of the sphere's centre, so they lie one radius off the
 * surface that was touched.
 */
#include "runtime/particles/StaticParticleColliders.h"

#include <gtest/gtest.h>

using namespace runtime;
using namespace runtime::particles;

namespace {

// For a miss, position and normal stay empty, as the test returns before comparing them.
struct SweepCase {
    const char* name;
    Vector3 from, to;
    bool hits;
    Vector3 position, normal;
};

class ColliderSweep : public ::testing::TestWithParam<SweepCase> {};

// Ground at y = 0 and a box from (2, 0, -1) to (3, 1, 1); the sphere's radius is 0.1 m.
TEST_P(ColliderSweep, StopsTheSphereOnTheFirstSurface) {
    StaticParticleColliders world;
    world.AddGround(0);
    world.AddBox({2, 0, -1}, {3, 1, 1});
    const SweepCase& c = GetParam();
    const auto contact = world.Sweep(c.from, c.to, 0.1f);
    ASSERT_EQ(contact.has_value(), c.hits);
    if (!c.hits) return;
    EXPECT_NEAR(glm::distance(contact->Position, c.position), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(contact->Normal, c.normal), 0, 1e-5f);
}

// BoxBeforeGround shows how a position is derived: the move is (-1.6, -2.4), and the centre meets
// the box face, grown by the radius to x = 3.1, after 0.9 / 1.6 = 0.5625 of it, at y = 2 - 2.4 *
// 0.5625 = 0.65. The ground would come later, at 1.9 / 2.4 = 0.79.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColliderSweep,
    ::testing::Values(SweepCase{"AboveTheGround", {0, 1, 0}, {0, 0.5f, 0}, false, {}, {}},
                      SweepCase{"CrossesTheGround", {0, 1, 0}, {0, -1, 0}, true, {0, 0.1f, 0}, {0, 1, 0}},
                      SweepCase{"SlantedOntoTheGround", {0, 1.1f, 0}, {2, -0.9f, 0}, true, {1, 0.1f, 0}, {0, 1, 0}},
                      SweepCase{"RestingIsLiftedBack", {1, 0.1f, 0}, {1.5f, 0.05f, 0}, true, {1.5f, 0.1f, 0}, {0, 1, 0}},
                      SweepCase{"OntoTheBoxTop", {2.5f, 3, 0}, {2.5f, 0.5f, 0}, true, {2.5f, 1.1f, 0}, {0, 1, 0}},
                      SweepCase{"ThroughAThinWallInOneStep", {0, 0.5f, 0}, {6, 0.5f, 0}, true, {1.9f, 0.5f, 0}, {-1, 0, 0}},
                      SweepCase{"BoxBeforeGround", {4, 2, 0}, {2.4f, -0.4f, 0}, true, {3.1f, 0.65f, 0}, {1, 0, 0}},
                      SweepCase{"PastTheBox", {0, 2, 0}, {5, 2, 0}, false, {}, {}},
                      SweepCase{"InsideIsPushedOutOfTheNearestFace", {2.5f, 0.9f, 0}, {2.5f, 0.95f, 0}, true,
                                {2.5f, 1.1f, 0}, {0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The sweep repeats the CrossesTheGround move, which hits while the ground is there.
TEST(ColliderSet, ClearRemovesEverySurface) {
    StaticParticleColliders world;
    world.AddGround(0);
    world.Clear();
    EXPECT_FALSE(world.Sweep({0, 1, 0}, {0, -1, 0}, 0.1f));
}

}  // namespace
