#pragma once
// Small shared pieces for the ragdoll tests: characters from text, the bundled wrestler and
// stepping physics the way the clock does.
#include "game/ragdoll/CharacterBuilder.h"
#include "game/ragdoll/CharacterDefinition.h"

#include <string>

namespace ragdoll_tests {

/// A character parsed from JSON text (the file's "format", "version" and "name" are added).
Ragdolls::Engine::Physics::CharacterDefinition Character(const std::string& partsAndChains);
/// The bundled wrestler definition.
const Ragdolls::Engine::Physics::CharacterDefinition& Wrestler();
/// `count` physics steps of `h` seconds, each with the clock's pre- and post-physics events.
void Step(int count, float h = 0.01f);

}  // namespace ragdoll_tests
