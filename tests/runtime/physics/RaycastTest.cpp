/*
 * Casts rays down a column of three stacked targets, a kinematic sphere, a static slab and the
 * ground, each on its own layer. The tests check that the mask selects the targets, that a hit
 * names its collider and body, and that the length limit holds.
 */
#include "PhysicsScene.h"

#include <gtest/gtest.h>

namespace physics_test {
namespace {

class RaycastTest : public ::testing::Test {
protected:
    fixtures::HeadlessApp app;
    // Along -y from (0, 10, 0): a body on layer 2 at y = 5, a static slab on layer 3 at y = 2,
    // and the ground on layer 0 at y = 0.
    RigidBody& body = []() -> RigidBody& {
        RigidBody& b = SphereBody({0, 5, 0}, 0.5f);
        // Kinematic, so the steps before the casts don't let it fall.
        b.SetIsKinematic(true);
        b.GetObject().SetLayer(2);
        return b;
    }();
    // Half of the 0.2 thickness puts the top at y = 2.1.
    BoxCollider& slab = StaticBox({0, 2, 0}, {2, 0.2f, 2}, 3);
    BoxCollider& ground = StaticBox({0, -0.5f, 0}, {10, 1, 10}, 0);
};

TEST_F(RaycastTest, TheMaskChoosesWhichLayersTheRaySees) {
    Steps(1);
    struct Case {
        // Bit n stands for layer n, so 1 << 7 matches none of the targets.
        int mask;
        float expectedY;  // nan: no hit
    };
    const float none = std::nanf("");
    for (Case c : {Case{Physics::AllLayers, 5.5f}, Case{1 << 2, 5.5f}, Case{1 << 3, 2.1f}, Case{1 << 0, 0},
                   Case{(1 << 0) | (1 << 3), 2.1f}, Case{1 << 7, none}}) {
        const auto hit = Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, c.mask);
        // NaN compares unequal even to itself, so the marker needs isnan.
        if (std::isnan(c.expectedY)) {
            EXPECT_FALSE(hit) << "mask " << c.mask;
            continue;
        }
        ASSERT_TRUE(hit) << "mask " << c.mask;
        EXPECT_NEAR(hit->point.y, c.expectedY, 1e-3f) << "mask " << c.mask;
        EXPECT_NEAR(hit->distance, 10 - c.expectedY, 1e-3f);
        EXPECT_NEAR(hit->normal.y, 1, 1e-3f);
    }
}

TEST_F(RaycastTest, HitsNameTheColliderAndItsBody) {
    Steps(1);
    // The direction has length 2, so it need not be normalised.
    const auto onBody = Physics::Raycast({0, 10, 0}, {0, -2, 0});
    ASSERT_TRUE(onBody);
    EXPECT_EQ(onBody->rigidbody.Get(), &body);
    EXPECT_EQ(onBody->collider.Get(), body.Colliders().front());
    // The mask is needed because the sphere would otherwise be hit first.
    const auto onSlab = Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, 1 << 3);
    ASSERT_TRUE(onSlab);
    EXPECT_EQ(onSlab->collider.Get(), &slab);
    EXPECT_FALSE(onSlab->rigidbody);
}

TEST_F(RaycastTest, MaxDistanceCutsTheRayShort) {
    Steps(1);
    // The sphere's top at 5.5 is 4.5 m away: 4 falls short and 4.6 reaches it.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 4));
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 4.6f));
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, 1, 0}, 100)) << "nothing above";
}

}  // namespace
}  // namespace physics_test
