/*
 * Turns the target pose into joint drive targets once per frame. UpdatePose walks JointMappings as
 * it stands, so that list must be filled beforehand, which SetupJoints does by matching object
 * names.
 */
#include "game/ragdoll/PuppetPoseControl.h"

#include "game/frame/Clock.h"
#include "game/frame/Utils.h"

namespace Ragdolls::Engine::Physics {

void PuppetPoseControl::OnEnable() { _onUpdate = Clock::OnUpdate.Add([this] { OnUpdate(); }); }

void PuppetPoseControl::OnDisable() {
    Clock::OnUpdate.Remove(_onUpdate);
    _onUpdate = 0;
}

void PuppetPoseControl::OnUpdate() {
    if (AutoUpdatePose) UpdatePose();
}

void PuppetPoseControl::UpdatePose() {
    runtime::Transform& root = TargetPoseRoot->GetTransform();
    const runtime::Transform& hips = Hips->GetTransform();
    root.SetPosition(hips.Position());
    root.SetRotation(hips.Rotation());
    // The chains pose the target bones, so they have to finish before the loop below reads those
    // bones' rotations.
    for (auto& [name, ik] : IKList) ik.Solver->ResolveIK();
    for (JointMapping& mapping : JointMappings) mapping.SetTargetRotation(mapping.TargetRotation());
}

void PuppetPoseControl::SetupJoints() {
    JointMappings.clear();
    for (ConfigurableJointWrapper* wrapper : Hips->GetComponentsInChildren<ConfigurableJointWrapper>()) {
        JointMapping mapping{.Name = wrapper->GetObject().Name(), .Target = nullptr, .JointWrapper = wrapper};
        // A wrapper with no bone of its name still gets an entry, with a null Target.
        if (runtime::Transform* bone = Utils::FindDeepChild(&TargetPoseRoot->GetTransform(), mapping.Name))
            mapping.Target = &bone->GetObject();
        JointMappings.push_back(std::move(mapping));
    }
}

}  // namespace Ragdolls::Engine::Physics
