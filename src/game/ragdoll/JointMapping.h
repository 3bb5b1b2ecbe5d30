#pragma once
// One driven joint of a pose controller and the target-pose bone it copies.
#include "game/ragdoll/ConfigurableJointWrapper.h"
#include "runtime/core/Object.h"

#include <string>

namespace Ragdolls::Engine::Physics {

struct JointMapping {
    std::string Name;  ///< the joint's object name
    runtime::Ref<runtime::Object> Target;
    runtime::Ref<ConfigurableJointWrapper> JointWrapper;

    /// The bone's local rotation.
    runtime::Quaternion TargetRotation() const { return Target->GetTransform().LocalRotation(); }
    /// Sets the bone's local rotation and drives the joint toward it.
    void SetTargetRotation(runtime::Quaternion rotation) {
        Target->GetTransform().SetLocalRotation(rotation);
        JointWrapper->SetRotation(rotation);
    }
};

}  // namespace Ragdolls::Engine::Physics
