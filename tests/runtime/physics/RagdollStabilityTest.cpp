#include "PhysicsScene.h"

#include <gtest/gtest.h>

namespace physics_test {
namespace {

// Stiff drives on chains and trees of light bodies: the case that explodes with explicit springs.
class RagdollStabilityTest : public ::testing::Test {
protected:
    fixtures::HeadlessApp app;
    std::vector<RigidBody*> bodies;
    std::vector<ConfigurableJoint*> joints;

    /// A capsule body of `length` hanging below `top`, jointed at its top end to `parent`.
    RigidBody& Link(RigidBody* parent, Vector3 top, Quaternion rotation, float length, float mass, JointDrive drive) {
        RigidBody& body = HangingCapsule("link", top, length, mass, parent ? &parent->GetTransform() : nullptr);
        body.GetTransform().SetRotation(rotation);
        auto& joint = body.GetObject().AddComponent<ConfigurableJoint>();
        joint.SetAxis({1, 0, 0});
        joint.SetSecondaryAxis({0, 1, 0});
        joint.SetSlerpDrive(drive);
        joint.SetConnectedBody(parent);
        bodies.push_back(&body);
        joints.push_back(&joint);
        return body;
    }

    float LargestSeparation() const {
        float largest = 0;
        for (const ConfigurableJoint* j : joints) {
            const Transform& own = j->GetTransform();
            const Vector3 a = own.Position() + own.Rotation() * j->Anchor();
            const RigidBody* c = j->ConnectedBody();
            const Vector3 b = c ? c->GetTransform().Position() + c->GetTransform().Rotation() * j->ConnectedAnchor()
                                : j->ConnectedAnchor();
            largest = std::max(largest, glm::distance(a, b));
        }
        return largest;
    }

    bool AllFinite() const {
        for (const RigidBody* b : bodies) {
            const Vector3 p = b->Position(), v = b->Velocity(), w = b->AngularVelocity();
            for (int i = 0; i < 3; ++i)
                if (!std::isfinite(p[i]) || !std::isfinite(v[i]) || !std::isfinite(w[i])) return false;
        }
        return true;
    }

    /// Runs `seconds` of steps, checking the joints hold together all the way.
    void RunAndCheck(float seconds) {
        float worst = 0;
        for (int i = 0; i < int(seconds / kStep); ++i) {
            Steps(1);
            ASSERT_TRUE(AllFinite()) << "step " << i;
            worst = std::max(worst, LargestSeparation());
        }
        EXPECT_LT(worst, 0.01f) << "joint separation, m";
    }

    float FastestSpeed() const {
        float fastest = 0;
        for (const RigidBody* b : bodies) fastest = std::max(fastest, glm::length(b->Velocity()));
        return fastest;
    }
};

TEST_F(RagdollStabilityTest, AStiffFifteenBodyChainTakesAKickAndCurlsUp) {
    // Hanging from a fixed point, heavy and light links alternating.
    RigidBody* parent = nullptr;
    for (int i = 0; i < 15; ++i) {
        const float mass = i % 2 ? 1.0f : 5.0f;
        parent = &Link(parent, {0, 5 - 0.3f * i, 0}, Quaternion(1, 0, 0, 0), 0.3f, mass, {4000, 60, 1e6f});
    }
    bodies.back()->SetVelocity({0, 0, 2});  // a kick at the tip
    RunAndCheck(1);
    // Then every joint but the root bends to 8° over a second: a stiff bent chain carries its
    // load through only 10 solver iterations, so a centimetre or two of give is expected.
    float worst = 0;
    for (int i = 1; i <= 150; ++i) {
        for (std::size_t j = 1; j < joints.size(); ++j) joints[j]->SetTargetRotation(AngleAxis(8 * std::min(1.0f, i / 100.0f), {1, 0, 0}));
        Steps(1);
        ASSERT_TRUE(AllFinite());
        worst = std::max(worst, LargestSeparation());
        ASSERT_LT(FastestSpeed(), 15) << "step " << i;
    }
    EXPECT_LT(worst, 0.02f) << "joint separation, m";
    const Vector3 tip = bodies.back()->GetTransform().Position();
    EXPECT_GT(tip.y, 5 - 0.3f * 15 + 0.5f) << "the chain curled up against gravity";
}

TEST_F(RagdollStabilityTest, ADrivenHumanoidTreeFallsOntoTheGroundInOnePiece) {
    StaticBox({0, -0.5f, 0}, {20, 1, 20});
    const JointDrive drive{3000, 40, 1e6f};
    const Quaternion up = AngleAxis(180, {0, 0, 1});  // capsules hang downward by default
    RigidBody& hips = Link(nullptr, {0, 1.0f, 0}, Quaternion(1, 0, 0, 0), 0.2f, 4, drive);
    joints.back()->SetBreakForce(0);  // the hips float free
    RigidBody* spine = &hips;
    for (int i = 0; i < 3; ++i) spine = &Link(spine, {0, 1.0f + 0.2f * i, 0}, up, 0.2f, 3, drive);
    Link(spine, {0, 1.6f, 0}, up, 0.25f, 3, drive);  // head
    for (float side : {-1.0f, 1.0f}) {
        RigidBody* arm = spine;
        for (int i = 0; i < 3; ++i) arm = &Link(arm, {side * (0.15f + 0.25f * i), 1.55f, 0}, AngleAxis(side * 90, {0, 0, 1}), 0.25f, 2, drive);
        RigidBody* leg = &hips;
        for (int i = 0; i < 2; ++i) leg = &Link(leg, {side * 0.12f, 0.8f - 0.4f * i, 0}, Quaternion(1, 0, 0, 0), 0.4f, 4, drive);
    }
    ASSERT_EQ(bodies.size(), 15u);
    Steps(1);  // the hips' joint breaks away
    joints.erase(joints.begin());
    hips.SetAngularVelocity({1, 0, 2});
    RunAndCheck(2);
    for (const RigidBody* b : bodies) EXPECT_GT(b->Position().y, -0.05f) << "stays above the ground";
    EXPECT_LT(FastestSpeed(), 1.0f) << "and comes to rest";
}

}  // namespace
}  // namespace physics_test
