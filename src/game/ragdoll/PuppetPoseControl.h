#pragma once
// Steers a ragdoll with its invisible target pose: places the pose at the physical hips, lets
// every IK chain solve, then gives each joint its bone's local rotation as the drive target.
#include "game/frame/SerializableDictionary.h"
#include "game/ragdoll/IK.h"
#include "game/ragdoll/JointMapping.h"
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"

#include <string>
#include <vector>

namespace Ragdolls::Engine::Physics {

class PuppetPoseControl : public runtime::Component {
public:
    using IKDictionary = Utils::SerializableDictionary<std::string, IK>;

    runtime::Ref<runtime::Object> Hips;            ///< the physical root part
    runtime::Ref<runtime::Object> TargetPoseRoot;  ///< root of the target pose
    IKDictionary IKList;                           ///< "LeftHand", "RightHand", "LeftFoot", "RightFoot"
    std::vector<JointMapping> JointMappings;       ///< in application order
    bool AutoUpdatePose = true;                    ///< apply the pose once per frame by itself

    /// Runs on Clock::OnUpdate while enabled.
    void OnUpdate();
    /// Places the pose at the hips, solves every chain, drives every joint.
    void UpdatePose();
    /// Authoring step: one mapping per joint wrapper under Hips, depth first.
    void SetupJoints();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    runtime::EventHandle _onUpdate = 0;
};

}  // namespace Ragdolls::Engine::Physics
