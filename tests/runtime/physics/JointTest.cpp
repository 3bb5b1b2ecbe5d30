/*
 * Exercises ConfigurableJoint: drives, angular limits, breaking, anchors and mass scales. The
 * fixture hangs an arm from a kinematic shoulder, and its helpers convert between the arm's local
 * rotation and the drive target, which is given in the joint's own frame. A typical test sets a
 * drive or limits, steps the world until the arm settles and compares its local rotation with the
 * converted expectation. The conversions hold only while `start` matches the rest pose the joint
 * has captured.
 */
#include "PhysicsScene.h"

#include <gtest/gtest.h>

namespace physics_test {
namespace {

// A 2 kg bar hanging from a kinematic 'shoulder', jointed at the bar's top end, with the joint
// axes turned away from the object axes so the joint-frame convention is exercised.
class JointTest : public ::testing::Test {
protected:
    fixtures::HeadlessApp app;
    // The initialisers run in declaration order and build on each other: the arm is parented to
    // the shoulder, and the joint connects the two. Reordering these members would use references
    // that are not yet bound.
    RigidBody& shoulder = [] () -> RigidBody& {
        RigidBody& b = SphereBody({0, 3, 0}, 0.1f);
        b.SetIsKinematic(true);
        b.GetTransform().SetRotation(AngleAxis(20, {0, 1, 0}));
        return b;
    }();
    RigidBody& arm = [this]() -> RigidBody& {
        RigidBody& b = HangingCapsule("arm", {0, 2.9f, 0}, 0.6f, 2, &shoulder.GetTransform());
        // Local to the turned shoulder, so the arm's rest rotation is not the identity and a
        // conversion that drops `start` fails.
        b.GetTransform().SetLocalRotation(AngleAxis(10, {1, 0, 0}));
        return b;
    }();
    ConfigurableJoint& joint = [this]() -> ConfigurableJoint& {
        auto& j = arm.GetObject().AddComponent<ConfigurableJoint>();
        j.SetAxis({0, 0, 1});
        j.SetSecondaryAxis({0, 1, 0});
        // Connecting comes last because it takes the current pose as the joint's rest pose, which
        // is also how Reconfigure works.
        j.SetConnectedBody(&shoulder);
        return j;
    }();

    // Must be initialised after the arm and has to equal the pose at the time of connecting.
    Quaternion start = arm.GetTransform().LocalRotation();

    /// Makes the arm's current pose the joint's rest pose.
    void Reconfigure() {
        // Both lines belong together: if only the joint were updated, TargetFor and LocalFor would
        // go on calculating from the old rest pose.
        start = arm.GetTransform().LocalRotation();
        joint.SetConnectedBody(&shoulder);
    }

    /// Rotation of the joint frame (+X onto the axis, +Y onto the secondary axis).
    Quaternion WorldToJoint() const {
        const Vector3 a = joint.Axis(), s = joint.SecondaryAxis();
        // Two cross products square up the frame, so the secondary axis need not be exactly
        // perpendicular to the main one. With axis z and secondary axis y, forward becomes -x and
        // up stays y.
        const Vector3 forward = glm::normalize(glm::cross(a, s));
        return LookRotation(forward, glm::normalize(glm::cross(forward, a)));
    }
    /// The drive target that makes the arm's local rotation settle at `local`.
    Quaternion TargetFor(Quaternion local) const {
        // The target runs opposite to the motion: a bar turned by +30° about the joint axis from
        // rest gives -30° about X here. At local == start the product collapses to the identity.
        return glm::inverse(WorldToJoint()) * glm::inverse(local) * start * WorldToJoint();
    }
    /// The arm's local rotation once it has settled at drive target `target`.
    Quaternion LocalFor(Quaternion target) const {
        // TargetFor solved for the local rotation, so the two undo each other. An identity target
        // gives `start`.
        return start * WorldToJoint() * glm::inverse(target) * glm::inverse(WorldToJoint());
    }

    void Drive(float spring, float damper) { joint.SetSlerpDrive({spring, damper, 1e6f}); }
};

TEST_F(JointTest, DriveReachesAndHoldsTargetRotations) {
    Physics::SetGravity({0, 0, 0});
    Drive(2000, 40);
    // Each target is approached from the previous one's settled pose, not from rest.
    for (Vector3 euler : {Vector3(0, 0, 0), Vector3(40, 0, 0), Vector3(0, 0, -60), Vector3(30, 45, 20),
                          Vector3(-80, 10, 0), Vector3(0, 120, 0)}) {
        const Quaternion wanted = Euler(euler);
        joint.SetTargetRotation(TargetFor(wanted));
        Steps(100);
        EXPECT_LT(AngleDegrees(arm.GetTransform().LocalRotation(), wanted), 2) << "reached " << euler.x << "," << euler.y << "," << euler.z;
        // A second look one second later catches a bar that only passed through the target or
        // keeps swinging.
        Steps(100);
        EXPECT_LT(AngleDegrees(arm.GetTransform().LocalRotation(), wanted), 2) << "held";
        EXPECT_LT(glm::length(arm.AngularVelocity()), 0.05f);
    }
}

TEST_F(JointTest, IdentityTargetHoldsTheRestPoseUnderGravity) {
    Drive(3000, 50);
    joint.SetTargetRotation(Quaternion(1, 0, 0, 0));
    // The spin throws the bar off its rest pose first, so the test needs the drive to bring it
    // back and not merely an undisturbed bar.
    arm.SetAngularVelocity({3, 0, 2});
    Steps(150);
    EXPECT_LT(AngleDegrees(arm.GetTransform().LocalRotation(), start), 3);
}

TEST_F(JointTest, SpringZeroLeavesItLimp) {
    arm.GetTransform().SetRotation(AngleAxis(80, {0, 0, 1}));  // held out almost sideways
    Reconfigure();
    Drive(0, 1);
    Steps(200);
    const Vector3 along = arm.GetTransform().Rotation() * Vector3(0, -1, 0);
    // The bar points along its local -y. Held out at 80° this value starts near -0.17, and -0.8
    // means within about 37° of straight down.
    EXPECT_LT(along.y, -0.8f) << "the bar swung down to hang";
}

TEST_F(JointTest, LimitsBoundTheDrivenAngle) {
    Physics::SetGravity({0, 0, 0});
    joint.SetAngularXMotion(JointMotion::Limited);
    joint.SetAngularYMotion(JointMotion::Locked);
    joint.SetAngularZMotion(JointMotion::Limited);
    joint.SetLowAngularXLimit(-20);
    joint.SetHighAngularXLimit(30);
    joint.SetAngularZLimit(15);
    Drive(2000, 40);
    struct Case {
        Quaternion target;
        float expectedTwist, expectedSwingZ;  // degrees, in the target's sense
    };
    // The outcomes are the targets clamped per axis: 80 stops at 30, -80 at -20, 10 passes
    // unchanged, 60 about Z stops at 15, and 60 about the locked Y gives nothing.
    for (Case c : {Case{AngleAxis(80, {1, 0, 0}), 30, 0}, Case{AngleAxis(-80, {1, 0, 0}), -20, 0},
                   Case{AngleAxis(10, {1, 0, 0}), 10, 0}, Case{AngleAxis(60, {0, 0, 1}), 0, 15},
                   Case{AngleAxis(60, {0, 1, 0}), 0, 0}}) {
        joint.SetTargetRotation(c.target);
        Steps(150);
        const Quaternion expected = AngleAxis(c.expectedSwingZ, {0, 0, 1}) * AngleAxis(c.expectedTwist, {1, 0, 0});
        // LocalFor turns the clamped target into the arm's rotation, so the limits are checked in
        // the same sense as the target.
        EXPECT_LT(AngleDegrees(arm.GetTransform().LocalRotation(), LocalFor(expected)), 3)
            << "twist " << c.expectedTwist << " swing " << c.expectedSwingZ;
    }
}

TEST_F(JointTest, ANarrowedLimitPullsBackAnUnchangedTarget) {
    Physics::SetGravity({0, 0, 0});
    joint.SetAngularXMotion(JointMotion::Limited);
    joint.SetLowAngularXLimit(-20);
    Drive(2000, 40);
    // Set once, outside the loop: only the limit changes afterwards. As 80 lies beyond all three
    // limits, the bar should rest at 30, go back to 10 and then move out to 45.
    joint.SetTargetRotation(AngleAxis(80, {1, 0, 0}));
    for (float high : {30.0f, 10.0f, 45.0f}) {
        joint.SetHighAngularXLimit(high);
        Steps(150);
        EXPECT_LT(AngleDegrees(arm.GetTransform().LocalRotation(), LocalFor(AngleAxis(high, {1, 0, 0}))), 3) << high;
    }
}

TEST_F(JointTest, LimitsHoldALimpBarAgainstGravity) {
    arm.GetTransform().SetRotation(AngleAxis(90, {0, 0, 1}));  // sticks out sideways
    Reconfigure();
    joint.SetAxis({0, 0, 1});  // world z: gravity twists the bar about the joint's X axis
    joint.SetAngularXMotion(JointMotion::Limited);
    joint.SetAngularYMotion(JointMotion::Locked);
    joint.SetAngularZMotion(JointMotion::Locked);
    joint.SetLowAngularXLimit(-20);
    joint.SetHighAngularXLimit(30);
    float largest = 0;
    for (int i = 0; i < 20; ++i) {
        Steps(10);
        // This local hides the fixture's joint. It expresses the pose in the target's sense, so
        // its angle from the identity is how far the bar has turned from rest.
        const Quaternion joint = TargetFor(arm.GetTransform().LocalRotation());
        largest = std::max(largest, AngleDegrees(joint, Quaternion(1, 0, 0, 0)));
    }
    EXPECT_LT(largest, 33);
    // 17 lies just under the smaller limit of 20, so the check holds whichever way the bar swings,
    // while 33 leaves 3° of give over the larger one.
    EXPECT_GT(largest, 17) << "it did swing onto a limit";
}

TEST_F(JointTest, JointBreaksOnceWhenItsForceExceedsTheBreakForce) {
    // The hanging 2 kg bar pulls on the joint with about 19.6 N.
    Drive(500, 10);
    Recorder& recorder = arm.GetObject().AddComponent<Recorder>();
    // Taken while the joint lives, because the plain reference can't be used after the destruction
    // that the last check looks for.
    Ref<ConfigurableJoint> handle = &joint;
    joint.SetBreakForce(40);
    Steps(100);
    EXPECT_TRUE(recorder.Breaks.empty());
    EXPECT_NEAR(glm::length(joint.CurrentForce()), 2 * 9.81f, 1.5f);
    EXPECT_GT(arm.Position().y, 2.8f) << "still hanging";

    // Below the 19.6 N load, where the 40 before was above it, so the next step must break the
    // joint. The handler receives this threshold, not the load.
    joint.SetBreakForce(10);
    Steps(1);
    ASSERT_EQ(recorder.Breaks.size(), 1u);
    EXPECT_FLOAT_EQ(recorder.Breaks.front(), 10);
    // Read before the application frame at the end, after which the joint object is gone.
    EXPECT_TRUE(joint.Broken());
    Steps(50);
    EXPECT_EQ(recorder.Breaks.size(), 1u) << "notified once";
    EXPECT_LT(arm.Position().y, 2.5f) << "the bar falls free";
    app.Frames(1);
    EXPECT_FALSE(handle) << "the broken joint is destroyed";
}

TEST_F(JointTest, AJointWhoseConnectedBodyIsDestroyedLetsGo) {
    RigidBody& beam = SphereBody({3, 3, 0}, 0.1f);
    beam.SetIsKinematic(true);
    // Created without a parent, so destroying the beam takes away the connection but not the
    // weight.
    RigidBody& weight = HangingCapsule("weight", {3, 2.9f, 0}, 0.5f, 1);
    weight.GetObject().AddComponent<ConfigurableJoint>().SetConnectedBody(&beam);
    Steps(20);
    EXPECT_GT(weight.Position().y, 2.8f);
    Object::Destroy(&beam.GetObject());
    app.Frames(1);
    Steps(20);
    // 0.2 s of free fall is about 0.2 m, which takes the weight from 2.9 to about 2.7.
    EXPECT_LT(weight.Position().y, 2.8f) << "falls instead of hanging from the world";
}

TEST_F(JointTest, AJointWithoutAConnectedBodyHoldsToTheWorld) {
    RigidBody& weight = HangingCapsule("weight", {3, 2.9f, 0}, 0.5f, 1);
    weight.GetObject().AddComponent<ConfigurableJoint>();
    Steps(50);
    // 0.5 s of free fall would have dropped it by more than a metre.
    EXPECT_NEAR(weight.Position().y, 2.9f, 0.01f);
}

TEST_F(JointTest, TheAnchorIsThePivot) {
    // Pinned to the world at its bottom end, the bar topples over that point.
    RigidBody& bar = HangingCapsule("bar", {3, 2.9f, 0}, 0.5f, 1);
    // A bar standing exactly upright on its pin could stay balanced; this small spin tips it over.
    bar.SetAngularVelocity({0, 0, 0.5f});
    auto& pin = bar.GetObject().AddComponent<ConfigurableJoint>();
    pin.SetAnchor({0, -0.5f, 0});
    // Without a connected body the connected anchor is a world point: the bar's origin at 2.9 less
    // 0.5 gives 2.4.
    EXPECT_LT(glm::distance(pin.ConnectedAnchor(), Vector3(3, 2.4f, 0)), 1e-4f) << "configured in world space";
    Steps(150);
    const Transform& t = bar.GetTransform();
    EXPECT_LT(glm::distance(t.Position() + t.Rotation() * pin.Anchor(), Vector3(3, 2.4f, 0)), 0.01f);
    EXPECT_LT(t.Position().y, 2.4f) << "its top fell below the pin";
}

TEST_F(JointTest, ZeroBreakForceCutsTheJointAtTheNextStep) {
    Recorder& recorder = arm.GetObject().AddComponent<Recorder>();
    // The joint first carries its load unbroken. Zero then acts as a real threshold that any load
    // exceeds, not as a way to switch breaking off.
    Steps(5);
    joint.SetBreakForce(0);
    Steps(1);
    EXPECT_EQ(recorder.Breaks.size(), 1u);
}

// Two free 1 kg balls pinned together; the own ball flies off at 1 m/s. The pin shares the
// motion as if the balls weighed 1 / scale: a scale of 0 makes that ball immovable to the joint.
TEST(JointMassScaleTest, ThePinSharesMomentumAsTheScaledMassesSay) {
    struct Case {
        float own, connected;
        float ownSpeed, connectedSpeed;  // m/s after the pin has acted
    };
    // The shared speed is own / (own + connected) in effective masses. Scales 1 and 1/3 act as 1
    // kg and 3 kg, giving 1 / 4 = 0.25, while 2 and 2 give the same as 1 and 1, since only the
    // ratio counts.
    for (const Case c : {Case{1, 1, 0.5f, 0.5f}, Case{1, 0, 0, 0}, Case{0, 1, 1, 1}, Case{1, 1.0f / 3, 0.25f, 0.25f},
                         Case{2, 2, 0.5f, 0.5f}}) {
        fixtures::HeadlessApp app;
        Physics::SetGravity({0, 0, 0});
        RigidBody& connected = SphereBody({0, 3, 0}, 0.1f);
        // The gap of 0.5 m exceeds the two radii of 0.1, so the balls never touch and the pin
        // alone passes on the motion.
        RigidBody& own = SphereBody({0.5f, 3, 0}, 0.1f);
        auto& pin = own.GetObject().AddComponent<ConfigurableJoint>();
        pin.SetConnectedBody(&connected);
        pin.SetMassScale(c.own);
        pin.SetConnectedMassScale(c.connected);
        own.SetVelocity({1, 0, 0});
        Steps(1);
        EXPECT_NEAR(own.Velocity().x, c.ownSpeed, 0.05f) << c.own << " / " << c.connected;
        EXPECT_NEAR(connected.Velocity().x, c.connectedSpeed, 0.05f) << c.own << " / " << c.connected;
    }
}

}  // namespace
}  // namespace physics_test
