#include "scenes/BalanceRigCharacter.h"

#include <string>

namespace Scenes {

using Ragdolls::Engine::Physics::CharacterDefinition;

namespace {

// With both feet planted, the standing stance aims the legs at a point under the leaning spine,
// so the hip drives tip the trunk further the way it already leans. The fighter's head pull
// outweighs that; the rig has none, and with the wrestler's body it folds back at the hips and
// topples over its short heels within about a second. So the rig's legs push less, its trunk
// leans back onto a nearer stop at the hips, and it stands on long heels. The drives are set
// outright rather than scaled from the file, so tuning the fighter leaves the rig standing.
struct Drive {
    float Spring = 0;        // N·m/rad
    float Damper = 0;        // N·m·s/rad
    float MaximumForce = 0;  // N·m
};
constexpr Drive LegDrive{.Spring = 1200, .Damper = 60, .MaximumForce = 1200};     // hips and knees
constexpr Drive TrunkDrive{.Spring = 3000, .Damper = 150, .MaximumForce = 3000};  // spine and chest
constexpr float AnkleDamper = 75;          // N·m·s/rad
constexpr float AnkleTwist = 30;           // degrees either way
constexpr float KneeOverextension = 5;     // degrees
constexpr float HipExtension = 15;         // degrees the thigh may swing back from the trunk
constexpr float FootLength = 0.4f;         // m, toe to heel
constexpr float FootCentreBehind = 0.08f;  // m behind the ankle: the heel reaches 0.28 m back
constexpr float TrunkBend = 8;             // degrees forward at the spine and at the chest, so the chest
                                           // stands upright while the hips lean back on their stop; set
                                           // outright, since the fighter's own trunk lean differs

bool StartsWith(const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }

void SetDrive(CharacterDefinition::Joint& joint, const Drive& drive) {
    joint.Spring = drive.Spring;
    joint.Damper = drive.Damper;
    joint.MaximumForce = drive.MaximumForce;
}

}  // namespace

CharacterDefinition BalanceRigCharacter() {
    CharacterDefinition character = CharacterDefinition::Load(CharacterDefinition::Bundled("wrestler"));
    for (CharacterDefinition::Part& part : character.Parts) {
        const std::string& name = part.Name;
        const bool trunk = name == "Spine" || name == "Chest";
        if (trunk) part.RestRotation = {TrunkBend, 0, 0};
        if (!part.ToParent) continue;
        CharacterDefinition::Joint& joint = *part.ToParent;
        if (trunk) SetDrive(joint, TrunkDrive);
        if (StartsWith(name, "UpperLeg") || StartsWith(name, "LowerLeg")) SetDrive(joint, LegDrive);
        // The joint reads a thigh turned back by θ as −θ.
        if (StartsWith(name, "UpperLeg")) joint.LowTwist = -HipExtension;
        if (StartsWith(name, "LowerLeg")) joint.HighTwist = KneeOverextension;
        if (StartsWith(name, "Foot")) {
            joint.Damper = AnkleDamper;
            joint.LowTwist = -AnkleTwist;
            joint.HighTwist = AnkleTwist;
            part.Collider.Size.y = FootLength;  // the rig frame's +y points to the back
            part.Collider.Center.y = FootCentreBehind;
        }
    }
    return character;
}

}  // namespace Scenes
