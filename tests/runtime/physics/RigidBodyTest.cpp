/*
 * Steps small physics scenes by hand and checks what a rigid body does: how it falls, how drag,
 * forces and torques change its velocity, which colliders it owns, and how it stays in line with
 * its transform. A test builds bodies with helpers such as SphereBody and Place, sets their state,
 * calls Steps, and reads the result back from the body or its transform. One step is 0.01 s, so
 * expected speeds are a rate times 0.01 times the number of steps. Gravity is a global setting, so
 * the tests that need undisturbed velocities zero it before they create a body.
 */
#include "PhysicsScene.h"

#include <gtest/gtest.h>

namespace physics_test {
namespace {

class RigidBodyTest : public ::testing::Test {
protected:
    fixtures::HeadlessApp app;
};

TEST_F(RigidBodyTest, FallsOntoStaticGroundAndItsTransformFollows) {
    // The box is 1 m tall and centred at y = -0.5, so its top lies at y = 0 and a ball of radius
    // 0.25 comes to rest with its centre at 0.25.
    StaticBox({0, -0.5f, 0}, {10, 1, 10});
    RigidBody& ball = SphereBody({0, 2, 0}, 0.25f);
    // 20 steps are 0.2 s, in which free fall at 9.81 m/s² covers about 0.2 m, enough to pass the
    // 0.1 m threshold while the ball is still in the air.
    Steps(20);
    EXPECT_LT(ball.GetTransform().Position().y, 2 - 0.1f) << "gravity pulls it down";
    EXPECT_NEAR(ball.GetTransform().Position().y, ball.Position().y, 1e-5f);
    Steps(180);
    EXPECT_NEAR(ball.Position().y, 0.25f, 0.03f) << "rests on the ground";
    EXPECT_LT(glm::length(ball.Velocity()), 0.05f);
}

TEST_F(RigidBodyTest, DragScalesVelocityLinearlyPerStep) {
    Physics::SetGravity({0, 0, 0});
    struct Case {
        float drag;
        float expectedFactor;  // after one step
    };
    // The factor is 1 - drag × 0.01, held at zero: drag 10 leaves 0.9 and drag 100 stops the body.
    // Drag 500 would give -4, but must stop the body too rather than throw it backwards.
    for (Case c : {Case{0, 1}, Case{10, 0.9f}, Case{50, 0.5f}, Case{100, 0}, Case{500, 0}}) {
        RigidBody& body = SphereBody({0, 0, 0});
        body.SetDrag(c.drag);
        body.SetAngularDrag(c.drag);
        body.SetVelocity({2, 0, 0});
        body.SetAngularVelocity({0, 3, 0});
        Steps(1);
        EXPECT_NEAR(body.Velocity().x, 2 * c.expectedFactor, 1e-3f) << "drag " << c.drag;
        EXPECT_NEAR(body.AngularVelocity().y, 3 * c.expectedFactor, 1e-3f) << "angular drag " << c.drag;
        // The next case puts its body at the same spot, so this one is destroyed and a frame is
        // run before the loop goes on.
        Object::Destroy(&body.GetObject());
        app.Frames(1);
    }
}

TEST_F(RigidBodyTest, AngularVelocityIsCappedAtSevenRadiansPerSecondByDefault) {
    Physics::SetGravity({0, 0, 0});
    RigidBody& body = SphereBody({0, 0, 0});
    // With no angular drag, the cap is the one thing left that can lower the speed.
    body.SetAngularDrag(0);
    body.SetAngularVelocity({0, 50, 0});
    Steps(1);
    EXPECT_NEAR(glm::length(body.AngularVelocity()), 7, 1e-3f);
    body.SetMaxAngularVelocity(100);
    // The first step already cut the stored velocity to 7, so it has to be set again after the
    // limit is raised.
    body.SetAngularVelocity({0, 50, 0});
    Steps(1);
    EXPECT_NEAR(glm::length(body.AngularVelocity()), 50, 1e-2f);
}

TEST_F(RigidBodyTest, ForceModesChangeVelocityAsDocumented) {
    Physics::SetGravity({0, 0, 0});
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // for a 2-unit push on a 4 kg body after one 0.01 s step
    };
    // For a push of 2 on 4 kg, Force gives 2 / 4 × 0.01 = 0.005 m/s. Acceleration leaves out the
    // mass (0.02), Impulse leaves out the step time (0.5), and VelocityChange leaves out both (2).
    for (Case c : {Case{ForceMode::Force, 2 / 4.0f * kStep}, Case{ForceMode::Acceleration, 2 * kStep},
                   Case{ForceMode::Impulse, 2 / 4.0f}, Case{ForceMode::VelocityChange, 2}}) {
        RigidBody& body = SphereBody({0, 0, 0}, 0.25f, 4);
        body.AddForce({2, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(body.Velocity().x, c.expectedSpeed, 1e-4f) << "mode " << int(c.mode);
        Steps(1);
        EXPECT_NEAR(body.Velocity().x, c.expectedSpeed, 1e-4f) << "forces last one step only";
        Object::Destroy(&body.GetObject());
        app.Frames(1);
    }
}

TEST_F(RigidBodyTest, TorqueInAccelerationModeIgnoresInertia) {
    Physics::SetGravity({0, 0, 0});
    for (float mass : {1.0f, 5.0f}) {
        RigidBody& body = SphereBody({0, 0, 0}, 0.3f, mass);
        body.SetAngularDrag(0);
        // 100 rad/s² over one 0.01 s step is 1 rad/s, whatever the mass.
        body.AddTorque({0, 0, 100}, ForceMode::Acceleration);
        Steps(1);
        EXPECT_NEAR(body.AngularVelocity().z, 1, 1e-3f) << "mass " << mass;
        Object::Destroy(&body.GetObject());
        app.Frames(1);
    }
}

TEST_F(RigidBodyTest, CentreOfMassSitsAtTheColliderCentre) {
    Physics::SetGravity({0, 0, 0});
    Object& o = Place("offset", {1, 0, 0});
    // The quarter turn about z takes the collider's local centre (0, 1, 0) to (-1, 0, 0). Added to
    // the object's position (1, 0, 0), that puts the centre of mass at the world origin, while the
    // body's position stays at the object's.
    o.GetTransform().SetRotation(AngleAxis(90, {0, 0, 1}));
    o.AddComponent<SphereCollider>().SetCenter({0, 1, 0});
    RigidBody& body = o.AddComponent<RigidBody>();
    EXPECT_NEAR(glm::distance(body.WorldCenterOfMass(), Vector3(0, 0, 0)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(body.Position(), Vector3(1, 0, 0)), 0, 1e-4f);
    Steps(3);
    EXPECT_NEAR(glm::distance(o.GetTransform().Position(), Vector3(1, 0, 0)), 0, 1e-4f) << "no drift at rest";
}

TEST_F(RigidBodyTest, EachBodyOwnsTheCollidersDownToTheNextBody) {
    RigidBody& parent = SphereBody({0, 0, 0});
    Object& child = Place("child", {0, -1, 0}, &parent.GetTransform());
    auto& childCollider = child.AddComponent<SphereCollider>();  // before the child's own body
    EXPECT_EQ(parent.Colliders().size(), 2u) << "for now it is part of the parent";
    RigidBody& childBody = child.AddComponent<RigidBody>();
    EXPECT_EQ(parent.Colliders().size(), 1u);
    ASSERT_EQ(childBody.Colliders().size(), 1u);
    EXPECT_EQ(childBody.Colliders().front(), &childCollider);
    EXPECT_EQ(childCollider.AttachedRigidbody(), &childBody);
    childBody.SetEnabled(false);
    EXPECT_EQ(parent.Colliders().size(), 2u) << "back to the parent while the child's body is off";
}

TEST_F(RigidBodyTest, MovingTheTransformOrTheBodyTeleports) {
    Physics::SetGravity({0, 0, 0});
    RigidBody& body = SphereBody({0, 0, 0});
    Steps(1);
    // A write to the transform reaches the body at the next step. The body's own setters below can
    // be read back from the body at once, and reach the transform at the next step.
    body.GetTransform().SetPosition({3, 0, 0});
    Steps(1);
    EXPECT_NEAR(body.Position().x, 3, 1e-4f);
    body.SetPosition({-2, 1, 0});
    body.SetRotation(AngleAxis(30, {0, 1, 0}));
    EXPECT_NEAR(body.Position().x, -2, 1e-4f);
    Steps(1);
    EXPECT_NEAR(glm::distance(body.GetTransform().Position(), Vector3(-2, 1, 0)), 0, 1e-4f);
    EXPECT_LT(AngleDegrees(body.GetTransform().Rotation(), AngleAxis(30, {0, 1, 0})), 0.1f);
}

TEST_F(RigidBodyTest, TransformsFollowBodiesUnderMovedAndScaledParents) {
    Physics::SetGravity({0, 0, 0});
    for (Vector3 scale : {Vector3(1), Vector3(2, 2, 2)}) {
        Object& root = Place("root", {1, 2, 3});
        root.GetTransform().SetRotation(AngleAxis(40, {0, 1, 0}));
        root.GetTransform().SetLocalScale(scale);
        RigidBody& parent = SphereBody({0, 0, 0});
        parent.GetTransform().SetParent(&root.GetTransform());
        RigidBody& child = SphereBody({0, -1, 0});
        child.GetTransform().SetParent(&parent.GetTransform());
        parent.SetAngularDrag(0);
        // In 0.1 s the parent turns 0.2 rad. If that turn carried the child, which sits 1 m below
        // it, the child would swing about 0.2 m sideways on top of the 0.1 m from its own 1 m/s.
        parent.SetAngularVelocity({0, 0, 2});
        child.SetVelocity({1, 0, 0});
        Steps(10);
        for (RigidBody* b : {&parent, &child}) {
            EXPECT_LT(glm::distance(b->GetTransform().Position(), b->Position()), 1e-4f) << "scale " << scale.x;
            EXPECT_LT(AngleDegrees(b->GetTransform().Rotation(), b->Rotation()), 0.01f);
        }
        EXPECT_NEAR(child.Position().x, 0.1f, 1e-3f) << "the child moved by its own velocity only";
        Object::Destroy(&root);
        app.Frames(1);
    }
}

TEST_F(RigidBodyTest, KinematicBodiesIgnoreGravityAndForcesButPushOthers) {
    RigidBody& platform = SphereBody({0, 0, 0}, 0.5f);
    platform.SetIsKinematic(true);
    platform.AddForce({0, 100, 0}, ForceMode::VelocityChange);
    // The spheres touch at 0.5 + 0.25 = 0.75, so the ball starts 0.01 m clear. Unsupported, it
    // would drop more than 1 m in these 50 steps.
    RigidBody& ball = SphereBody({0, 0.76f, 0}, 0.25f);
    Steps(50);
    EXPECT_NEAR(platform.Position().y, 0, 1e-5f);
    EXPECT_GT(ball.Position().y, 0.6f) << "the ball rests on the kinematic sphere";
}

TEST_F(RigidBodyTest, GravityCanBeTurnedOffPerBodyAndChangedGlobally) {
    RigidBody& floating = SphereBody({0, 0, 0});
    floating.SetUseGravity(false);
    Physics::SetGravity({0, -20, 0});
    RigidBody& falling = SphereBody({5, 0, 0});
    // 10 steps at -20 m/s² give -20 × 0.1 = -2 m/s. The bodies stand 5 m apart so that they don't
    // touch.
    Steps(10);
    EXPECT_NEAR(floating.Velocity().y, 0, 1e-5f);
    EXPECT_NEAR(falling.Velocity().y, -2, 1e-3f);
    EXPECT_EQ(Physics::Gravity(), Vector3(0, -20, 0));
}

}  // namespace
}  // namespace physics_test
