#pragma once
// The balance rig's ragdoll: the wrestler, changed where standing without the fighter's head
// pull needs it.
#include "game/ragdoll/CharacterDefinition.h"

namespace Scenes {

/// The bundled wrestler with weaker legs, a nearer hip stop, long heels and a forward-bent
/// trunk pose.
Ragdolls::Engine::Physics::CharacterDefinition BalanceRigCharacter();

}  // namespace Scenes
