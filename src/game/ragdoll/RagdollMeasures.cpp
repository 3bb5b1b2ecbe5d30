/*
 * Walks a ragdoll's parts and reduces their physics state to one number or one yes or no. Nothing
 * is changed or kept between calls, and the two maxima start at 0, which is also the answer for an
 * empty ragdoll.
 */
#include "game/ragdoll/RagdollMeasures.h"

#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/ConfigurableJointWrapper.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "runtime/core/Object.h"
#include "runtime/physics/ConfigurableJoint.h"
#include "runtime/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

namespace Ragdolls::Engine::Physics {

float MaxJointSeparation(PuppetBodyParts& ragdoll) {
    float largest = 0;
    for (const runtime::Ref<BodyPart>& part : ragdoll.BodyParts) {
        ConfigurableJointWrapper* wrapper = part->JointWrapper();
        runtime::physics::ConfigurableJoint* joint = wrapper ? wrapper->Joint() : nullptr;
        // Parts without a joint, or whose joint has no connected body, have no gap to measure.
        if (!joint || !joint->ConnectedBody()) continue;
        // Each anchor is local to its own body, so both are taken to world space first: heights of
        // 1.00 and 1.02 m give a gap of 0.02.
        const runtime::Vector3 own = joint->GetTransform().TransformPoint(joint->Anchor());
        const runtime::Vector3 other = joint->ConnectedBody()->GetTransform().TransformPoint(joint->ConnectedAnchor());
        largest = std::max(largest, glm::distance(own, other));
    }
    return largest;
}

// A NaN speed compares false in std::max and leaves the maximum as it was, so only AllFinite
// reveals one.
float MaxAngularSpeed(PuppetBodyParts& ragdoll) {
    float largest = 0;
    for (const runtime::Ref<BodyPart>& part : ragdoll.BodyParts)
        largest = std::max(largest, glm::length(part->Body->AngularVelocity()));
    return largest;
}

bool AllFinite(PuppetBodyParts& ragdoll) {
    auto finite = [](auto v) {
        for (int i = 0; i < v.length(); ++i)
            if (!std::isfinite(v[i])) return false;
        return true;
    };
    for (const runtime::Ref<BodyPart>& part : ragdoll.BodyParts) {
        const runtime::physics::RigidBody& body = *part->Body;
        const runtime::Quaternion q = body.Rotation();
        if (!finite(body.Position()) || !finite(runtime::Vector4(q.x, q.y, q.z, q.w)) || !finite(body.Velocity()) ||
            !finite(body.AngularVelocity()))
            return false;
    }
    return true;
}

}  // namespace Ragdolls::Engine::Physics
