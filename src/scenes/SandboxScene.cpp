/*
 * Sets up a physics trial: gravity, a ground box and one ragdoll from the bundled wrestler
 * definition, left to fall while its pose control holds it. The report keeps no reference to what
 * was built but looks the ragdoll up by type, so the scene has to be built before it is called.
 */
#include "scenes/SandboxScene.h"

#include "game/frame/SceneData.h"
#include "game/ragdoll/CharacterBuilder.h"
#include "game/ragdoll/CharacterDefinition.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/ragdoll/PuppetPoseControl.h"
#include "game/ragdoll/RagdollMeasures.h"
#include "game/settings/SettingsManager.h"
#include "runtime/core/Object.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/Physics.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Scenes {

using namespace Ragdolls::Engine::Physics;

namespace {
constexpr float DropHeight = 1;  // m, from the feet's soles to the ground
}

void BuildSandbox(runtime::Scene& scene) {
    runtime::physics::Physics::SetGravity({0, -10, 0});
    runtime::Object& ground = scene.CreateObject("Ground");
    // Half the box's 1 m height, which puts the ground's top at y = 0.
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<runtime::physics::BoxCollider>().SetSize({40, 1, 40});

    const CharacterDefinition wrestler = CharacterDefinition::Load(CharacterDefinition::Bundled("wrestler"));
    // The sole depth is added so that the drop is measured from the soles and not from the build
    // position.
    const BuiltCharacter built =
        CharacterBuilder::Build(wrestler, {0, wrestler.SoleDepth() + DropHeight, 0}, {1, 0, 0});
    built.BodyParts->SetBodyPartsMass(Assets::Scripts::SettingsManager::Current.CharactersMass);
    // No controller places the hands and feet here: they keep their rest place on the pose.
    for (auto& [name, ik] : built.PoseControl->IKList)
        ik.Effector->GetTransform().SetParent(&built.PoseControl->TargetPoseRoot->GetTransform());

    auto& data = scene.CreateObject("SceneData").AddComponent<Ragdolls::Engine::SceneManagement::SceneData>();
    data.Check();
}

std::string SandboxReport() {
    PuppetBodyParts* ragdoll = runtime::Object::FindObjectOfType<PuppetBodyParts>();
    if (!ragdoll) throw std::runtime_error("the sandbox scene holds no ragdoll");
    // World y serves as the height above ground because the ground's top is y = 0. Doubled braces
    // print as single ones.
    return fmt::format("{{\"scene\":\"sandbox\",\"hip_height\":{:.4f},\"max_joint_separation\":{:.5f}}}",
                       ragdoll->Hips->GetTransform().Position().y, MaxJointSeparation(*ragdoll));
}

}  // namespace Scenes
