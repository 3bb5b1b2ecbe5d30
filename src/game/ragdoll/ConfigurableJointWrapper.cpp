/*
 * Translates between a bone's local rotation and the target rotation its joint's drive expects,
 * and passes a few joint settings through. OnEnable records the rest rotation and the joint's axis
 * frame, and SetRotation builds each drive target from these two, so the object has to be in its
 * rest pose when it is enabled. Every access to the joint goes through Joint(), which hides a
 * broken one.
 */
#include "game/ragdoll/ConfigurableJointWrapper.h"

#include "runtime/core/Object.h"
#include "runtime/physics/ConfigurableJoint.h"
#include "runtime/physics/RigidBody.h"

namespace Ragdolls::Engine::Physics {

using runtime::Quaternion;
using runtime::Vector3;
using runtime::physics::ConfigurableJoint;
using runtime::physics::JointMotion;
using runtime::physics::RigidBody;

// Looked up on first use and kept; while the reference is empty, each call tries again.
RigidBody* ConfigurableJointWrapper::Body() {
    if (!_body) _body = GetComponent<RigidBody>();
    return _body.Get();
}

ConfigurableJoint* ConfigurableJointWrapper::Joint() {
    if (!_joint) _joint = GetComponent<ConfigurableJoint>();
    // A broken joint lingers until the end of the frame; it is already gone for the ragdoll.
    ConfigurableJoint* joint = _joint.Get();
    return joint && !joint->Broken() ? joint : nullptr;
}

// Enabling again takes the current local rotation as the new rest pose.
void ConfigurableJointWrapper::OnEnable() {
    StartRotation = GetTransform().LocalRotation();
    WorldToJoint = Quaternion(1, 0, 0, 0);
    if (ConfigurableJoint* joint = Joint()) {
        const Vector3 primary = joint->Axis();
        const Vector3 cross = glm::cross(primary, joint->SecondaryAxis());
        // Parallel or zero axes span no frame; WorldToJoint then stays the identity instead of
        // picking up NaN from normalize.
        if (glm::length(cross) > 1e-9f) {
            const Vector3 forward = glm::normalize(cross);
            // Rebuilt from the other two so that the frame is orthogonal even if the secondary
            // axis is not at right angles to the primary. Axes (1,0,0) and (0,1,0) give forward
            // (0,0,1) and up (0,1,0).
            const Vector3 up = glm::normalize(glm::cross(forward, primary));
            WorldToJoint = runtime::LookRotation(forward, up);
        }
    }
    JointToWorld = glm::inverse(WorldToJoint);
}

float ConfigurableJointWrapper::Strength() {
    ConfigurableJoint* joint = Joint();
    return joint ? joint->SlerpDrive().MaximumForce : 0.0f;
}

void ConfigurableJointWrapper::SetStrength(float newtonMetres) {
    if (ConfigurableJoint* joint = Joint()) {
        runtime::physics::JointDrive drive = joint->SlerpDrive();
        drive.MaximumForce = newtonMetres;
        joint->SetSlerpDrive(drive);
    }
}

// Looks at the x motion alone, as SetUseLimits writes all three together; a joint whose motions
// were set one by one is judged by x only.
bool ConfigurableJointWrapper::UseLimits() {
    ConfigurableJoint* joint = Joint();
    return joint && joint->AngularXMotion() == JointMotion::Limited;
}

void ConfigurableJointWrapper::SetUseLimits(bool limited) {
    if (ConfigurableJoint* joint = Joint()) {
        const JointMotion motion = limited ? JointMotion::Limited : JointMotion::Free;
        joint->SetAngularXMotion(motion);
        joint->SetAngularYMotion(motion);
        joint->SetAngularZMotion(motion);
    }
}

float ConfigurableJointWrapper::BreakForce() {
    ConfigurableJoint* joint = Joint();
    return joint ? joint->BreakForce() : 0.0f;
}

void ConfigurableJointWrapper::SetBreakForce(float newtons) {
    if (ConfigurableJoint* joint = Joint()) joint->SetBreakForce(newtons);
}

float ConfigurableJointWrapper::ConnectedMassScale() {
    ConfigurableJoint* joint = Joint();
    return joint ? joint->ConnectedMassScale() : 0.0f;
}

void ConfigurableJointWrapper::SetConnectedMassScale(float scale) {
    if (ConfigurableJoint* joint = Joint()) joint->SetConnectedMassScale(scale);
}

// Expresses the turn between the rest pose and the target in the joint's axis frame. A target
// equal to StartRotation cancels out to the identity, meaning no turn. With an identity start and
// a target 30° about some axis, the middle product is -30° about it: the drive takes the inverse
// turn. The order of the factors matters, since quaternions do not commute.
void ConfigurableJointWrapper::SetRotation(Quaternion target) {
    if (ConfigurableJoint* joint = Joint())
        joint->SetTargetRotation(JointToWorld * glm::inverse(target) * StartRotation * WorldToJoint);
}

}  // namespace Ragdolls::Engine::Physics
