/*
 * Drives a single jointed arm through ConfigurableJointWrapper and checks the pose it reaches, the
 * joint settings it writes and what it does once the joint has broken. A test builds a DrivenArm,
 * asks for a rotation relative to the shoulder, steps the physics and measures the angle that is
 * left. The wrapper has to turn that local rotation into the joint's own target, which depends on
 * the joint axes and the rest pose, so the tests vary both. SetStrength, SetUseLimits and
 * SetBreakForce then change how firmly the joint follows or holds.
 */
#include "RagdollTestKit.h"
#include "fixtures/HeadlessApp.h"
#include "game/ragdoll/ConfigurableJointWrapper.h"
#include "runtime/core/Object.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/CapsuleCollider.h"
#include "runtime/physics/ConfigurableJoint.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/RigidBody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using Ragdolls::Engine::Physics::ConfigurableJointWrapper;
using ragdoll_tests::Step;
using namespace runtime;
using namespace runtime::physics;

namespace {

// The two directions need not have unit length, and some tests pass a longer, slanted or parallel
// one on purpose.
struct JointAxes {
    Vector3 primary, secondary;
};

// A 1 kg arm hanging on a fixed (kinematic) shoulder, without gravity unless asked.
struct DrivenArm {
    Object& shoulder = Object::Create("Shoulder");
    // Uses shoulder in its initialiser, so it has to stay declared after it: members are
    // initialised in the order of declaration.
    Object& arm = Object::Create("Arm", &shoulder.GetTransform());
    ConfigurableJoint* joint = nullptr;
    ConfigurableJointWrapper* wrapper = nullptr;

    // The order of the steps matters. Both rotations, the axes and the connected body are set
    // before the wrapper is added, because its StartRotation and WorldToJoint are read straight
    // after construction and have to reflect them.
    explicit DrivenArm(JointAxes axes = {{1, 0, 0}, {0, 1, 0}}, Quaternion shoulderRotation = {1, 0, 0, 0},
                       Quaternion armRest = {1, 0, 0, 0}, bool gravity = false, Vector3 at = {0, 2, 0}) {
        shoulder.GetTransform().SetPositionAndRotation(at, shoulderRotation);
        auto& anchor = shoulder.AddComponent<RigidBody>();
        shoulder.AddComponent<BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
        // A kinematic body is not moved by forces, so the joint's reaction turns only the arm and
        // the shoulder stays a fixed frame to measure in.
        anchor.SetIsKinematic(true);
        arm.GetTransform().SetLocalRotation(armRest);
        auto& body = arm.AddComponent<RigidBody>();
        auto& capsule = arm.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.05f);
        capsule.SetHeight(0.6f);
        // Puts the weight 0.35 away from the pivot, which gives gravity a lever to swing the arm
        // with.
        capsule.SetCenter({0, -0.35f, 0});
        body.SetMass(1);
        body.SetUseGravity(gravity);
        // Without drag, the only damping left on the arm comes from the joint.
        body.SetAngularDrag(0);
        joint = &arm.AddComponent<ConfigurableJoint>();
        joint->SetAxis(axes.primary);
        joint->SetSecondaryAxis(axes.secondary);
        joint->SetSlerpDrive({.PositionSpring = 200, .PositionDamper = 10, .MaximumForce = 1000});
        joint->SetConnectedBody(&anchor);
        wrapper = &arm.AddComponent<ConfigurableJointWrapper>();
    }
    // The rotation relative to the shoulder, which is the same space as the rotation passed to
    // SetRotation.
    Quaternion Local() const { return arm.GetTransform().LocalRotation(); }
};

TEST(ConfigurableJointWrapper, DrivesToATableOfTargetsAndHoldsThem) {
    fixtures::HeadlessApp app;
    // The third pair has a slanted primary axis of length 1.41, so the conversion has to work for
    // axes that are neither aligned nor normalised.
    const JointAxes axes[] = {{{1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 0}}, {{0, 1, 1}, {1, 0, 0}}};
    const Quaternion targets[] = {Euler({30, 0, 0}), Euler({0, 0, -40}), Euler({-25, 30, 0}), Euler({10, -20, 35})};
    for (const JointAxes& a : axes) {
        for (const Quaternion& target : targets) {
            SCOPED_TRACE(testing::Message() << "axis " << a.primary.x << a.primary.y << a.primary.z << " target "
                                            << EulerAngles(target).x << "," << EulerAngles(target).y << ","
                                            << EulerAngles(target).z);
            // The shoulder is turned by 45 degrees and the arm rests at 15, so confusing world
            // with local space, or leaving out the rest pose, would miss the target by far more
            // than 2 degrees.
            DrivenArm rig(a, Euler({0, 45, 0}), Euler({15, 0, 0}));
            rig.wrapper->SetRotation(target);
            Step(150);
            EXPECT_LT(Angle(rig.Local(), target), 2.0f);
            // The second measurement, 100 steps later, tells an arm that has settled from one that
            // was only passing through the target.
            Step(100);
            EXPECT_LT(Angle(rig.Local(), target), 2.0f);
            Object::Destroy(&rig.shoulder);
            // Lets the destruction go through before the next rig is built in the same place.
            app.Frames(1);
        }
    }
}

TEST(ConfigurableJointWrapper, RestRequestGivesTheIdentityTarget) {
    fixtures::HeadlessApp app;
    DrivenArm rig({{0, 0, 1}, {1, 0, 0}}, Euler({0, 30, 0}), Euler({20, 10, 0}));
    rig.wrapper->SetRotation(rig.wrapper->StartRotation);
    // The joint's target is measured from the rest pose, so asking for the starting rotation has
    // to come out as no rotation at all, whatever the axes are.
    EXPECT_LT(Angle(rig.joint->TargetRotation(), Quaternion(1, 0, 0, 0)), 0.01f);
}

TEST(ConfigurableJointWrapper, ParallelAxesFallBackToTheIdentityFrame) {
    fixtures::HeadlessApp app;
    DrivenArm rig({{1, 0, 0}, {2, 0, 0}});
    // The cross product of parallel axes is zero, so they span no frame.
    EXPECT_LT(Angle(rig.wrapper->WorldToJoint, Quaternion(1, 0, 0, 0)), 0.01f);
    DrivenArm turned({{0, 0, 1}, {1, 0, 0}});
    // Applied to x, the rotation gives the primary axis, here z. It therefore leads from the
    // joint's x axis to the axis as set, which matters when composing it with other rotations.
    EXPECT_LT(glm::distance(turned.wrapper->WorldToJoint * Vector3(1, 0, 0), Vector3(0, 0, 1)), 1e-5f);
}

TEST(ConfigurableJointWrapper, StrengthZeroLeavesTheJointLimp) {
    fixtures::HeadlessApp app;
    Physics::SetGravity({0, -10, 0});
    // The arm sticks out sideways; only the drive keeps it there against gravity.
    const Quaternion sideways = Euler({0, 0, 90});
    DrivenArm held({}, {1, 0, 0, 0}, sideways, true);
    DrivenArm limp({}, {1, 0, 0, 0}, sideways, true, {0, 2, 3});  // out of the held arm's way
    held.wrapper->SetStrength(1000);
    limp.wrapper->SetStrength(0);
    held.wrapper->SetRotation(sideways);
    limp.wrapper->SetRotation(sideways);
    float heldSag = 0, limpSwing = 0;  // the limp arm swings as a pendulum: watch the whole run
    for (int i = 0; i < 150; ++i) {
        Step(1);
        heldSag = std::max(heldSag, Angle(held.Local(), sideways));
        limpSwing = std::max(limpSwing, Angle(limp.Local(), sideways));
    }
    EXPECT_LT(heldSag, 10.0f);
    // Hanging straight down is 90 degrees away from sideways. A larger angle means the arm has
    // fallen and swung past the bottom, so nothing was holding it back.
    EXPECT_GT(limpSwing, 90.0f);
}

TEST(ConfigurableJointWrapper, StrengthWritesKeepSpringAndDamper) {
    fixtures::HeadlessApp app;
    DrivenArm rig;
    for (float strength : {0.0f, 10.0f, 300.0f}) {
        rig.wrapper->SetStrength(strength);
        EXPECT_EQ(rig.wrapper->Strength(), strength);
        // The 200 and 10 come from DrivenArm. Strength must leave them alone, or going limp once
        // would lose the tuning for good.
        EXPECT_EQ(rig.joint->SlerpDrive().PositionSpring, 200);
        EXPECT_EQ(rig.joint->SlerpDrive().PositionDamper, 10);
    }
}

TEST(ConfigurableJointWrapper, UseLimitsSwitchesAllThreeAngularMotions) {
    fixtures::HeadlessApp app;
    DrivenArm rig;
    rig.wrapper->SetUseLimits(false);
    EXPECT_FALSE(rig.wrapper->UseLimits());
    for (JointMotion m : {rig.joint->AngularXMotion(), rig.joint->AngularYMotion(), rig.joint->AngularZMotion()})
        EXPECT_EQ(m, JointMotion::Free);
    rig.wrapper->SetUseLimits(true);
    EXPECT_TRUE(rig.wrapper->UseLimits());
    for (JointMotion m : {rig.joint->AngularXMotion(), rig.joint->AngularYMotion(), rig.joint->AngularZMotion()})
        EXPECT_EQ(m, JointMotion::Limited);
}

TEST(ConfigurableJointWrapper, LimitsBoundTheDrivenAngle) {
    fixtures::HeadlessApp app;
    DrivenArm rig;
    rig.joint->SetLowAngularXLimit(-20);
    rig.joint->SetHighAngularXLimit(20);
    rig.joint->SetAngularYLimit(20);
    rig.joint->SetAngularZLimit(20);
    const Quaternion far = Euler({60, 0, 0});
    rig.wrapper->SetUseLimits(true);
    rig.wrapper->SetRotation(far);
    Step(150);
    // The request is 60 degrees but the limit is 20, so the arm has to stop near 20, with 5
    // degrees allowed on top.
    EXPECT_LT(Angle(rig.Local(), Quaternion(1, 0, 0, 0)), 25.0f);  // limits are slightly soft
    rig.wrapper->SetUseLimits(false);
    // The rotation is not requested again: the earlier target is still set, and the arm moves on
    // to it once the limits are off.
    Step(150);
    EXPECT_LT(Angle(rig.Local(), far), 2.0f);
}

TEST(ConfigurableJointWrapper, BrokenJointReadsZeroAndIgnoresWrites) {
    fixtures::HeadlessApp app;
    DrivenArm rig;
    // Values other than zero are read back first, so the zeros further down can only come from the
    // missing joint.
    rig.wrapper->SetBreakForce(2000);
    rig.wrapper->SetConnectedMassScale(2);
    EXPECT_EQ(rig.wrapper->BreakForce(), 2000);
    EXPECT_EQ(rig.wrapper->ConnectedMassScale(), 2);

    rig.wrapper->SetBreakForce(0);
    // The downward speed pulls the arm away from its shoulder, which loads the joint in the next
    // step and breaks it.
    rig.arm.GetComponent<RigidBody>()->SetVelocity({0, -5, 0});
    Step(1);
    for (int phase = 0; phase < 2; ++phase) {  // the joint already broken, then destroyed
        SCOPED_TRACE(phase);
        EXPECT_EQ(rig.wrapper->Joint(), nullptr);
        EXPECT_EQ(rig.wrapper->Strength(), 0);
        EXPECT_FALSE(rig.wrapper->UseLimits());
        EXPECT_EQ(rig.wrapper->BreakForce(), 0);
        EXPECT_EQ(rig.wrapper->ConnectedMassScale(), 0);
        rig.wrapper->SetStrength(50);
        rig.wrapper->SetUseLimits(true);
        rig.wrapper->SetBreakForce(10);
        rig.wrapper->SetConnectedMassScale(3);
        rig.wrapper->SetRotation(Euler({30, 0, 0}));
        // Still zero after writing 50 above, so the write was dropped rather than stored for
        // later.
        EXPECT_EQ(rig.wrapper->Strength(), 0);
        // Ends the first pass, in which the joint is broken but not yet destroyed, and leads to
        // the second.
        app.Frames(1);
    }
}

}  // namespace
