#include "scenes/BalanceRigCharacter.h"

#include <string>

namespace Scenes {

using Ragdolls::Engine::Physics::CharacterDefinition;

namespace {

// With both feet planted, the standing stance aims the legs at a point under the leaning spine,
// so the hip drives tip the trunk further the way it already leans. The fighter's head pull
// outweighs that; the rig has none, and with the wrestler's body it folds back at the hips and
// topples over its short heels within about a second. So the rig's legs push less, its trunk
// leans back onto a nearer stop at the hips, and it stands on long heels.
constexpr float LegDriveScale = 0.3f;      // hip and knee drives: still carry the body
constexpr float HipExtension = 15;         // degrees the thigh may swing back from the trunk (30 in the file)
constexpr float FootLength = 0.4f;         // m, toe to heel
constexpr float FootCentreBehind = 0.08f;  // m behind the ankle: the heel reaches 0.28 m back
constexpr float TrunkBend = 8;             // degrees forward at the spine and at the chest, so the chest
                                           // stands upright while the hips lean back on their stop

bool StartsWith(const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }

void ScaleDrive(CharacterDefinition::Joint& joint, float scale) {
    joint.Spring *= scale;
    joint.Damper *= scale;
    joint.MaximumForce *= scale;
}

}  // namespace

CharacterDefinition BalanceRigCharacter() {
    CharacterDefinition character = CharacterDefinition::Load(CharacterDefinition::Bundled("wrestler"));
    for (CharacterDefinition::Part& part : character.Parts) {
        const std::string& name = part.Name;
        if (name == "Spine" || name == "Chest") part.RestRotation.x += TrunkBend;
        if (!part.ToParent) continue;
        CharacterDefinition::Joint& joint = *part.ToParent;
        if (StartsWith(name, "UpperLeg") || StartsWith(name, "LowerLeg")) ScaleDrive(joint, LegDriveScale);
        // The joint reads a thigh turned back by θ as −θ.
        if (StartsWith(name, "UpperLeg")) joint.LowTwist = -HipExtension;
        if (StartsWith(name, "Foot")) {
            part.Collider.Size.y = FootLength;  // the rig frame's +y points to the back
            part.Collider.Center.y = FootCentreBehind;
        }
    }
    return character;
}

}  // namespace Scenes
