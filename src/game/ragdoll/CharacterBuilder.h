#pragma once
// Builds a ragdoll from its definition: the physical parts (bodies, colliders, joints, body
// parts, registry) and the invisible target pose with its IK chains and pose controller.
//
// Hierarchy: <character> → [target "Hips" → target bones and IK poles; "Ragdoll" → physical
// "Hips" → parts; IK effectors]. The target pose sits one level shallower than the physical parts so
// that a breadth-first name search from the top finds the target bone first.
#include "game/ragdoll/CharacterDefinition.h"
#include "runtime/core/Ref.h"

namespace runtime {
class Object;
}

namespace Ragdolls::Engine::Physics {

class PuppetBodyParts;
class PuppetPoseControl;

struct BuiltCharacter {
    runtime::Ref<runtime::Object> Root;
    runtime::Ref<PuppetBodyParts> BodyParts;
    runtime::Ref<PuppetPoseControl> PoseControl;
};

class CharacterBuilder {
public:
    /// Builds the character standing in its rest pose with its hips at `hipsPosition` (m),
    /// facing the horizontal direction `facing`, and runs the authoring set-up steps.
    static BuiltCharacter Build(const CharacterDefinition& character, runtime::Vector3 hipsPosition,
                                runtime::Vector3 facing = {1, 0, 0});
    /// The hips' world rotation for a fighter facing `facing`: local z up, local −y forward.
    static runtime::Quaternion RigRotation(runtime::Vector3 facing);
};

}  // namespace Ragdolls::Engine::Physics
