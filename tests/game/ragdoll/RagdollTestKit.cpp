/*
 * Supplies the ragdoll tests with parsed characters, one shared wrestler and clock-driven physics
 * steps.
 */
#include "RagdollTestKit.h"

#include "game/frame/Clock.h"

namespace ragdoll_tests {

using Ragdolls::Engine::Physics::CharacterDefinition;

// The text is spliced in before the closing brace, so it must be bare JSON members without outer
// braces.
CharacterDefinition Character(const std::string& partsAndChains) {
    return CharacterDefinition::Parse(
        R"({"format": "ringside-character", "version": 1, "name": "Doll", )" + partsAndChains + "}", "test");
}

const CharacterDefinition& Wrestler() {
    static const CharacterDefinition wrestler = CharacterDefinition::Load(CharacterDefinition::Bundled("wrestler"));
    return wrestler;
}

void Step(int count, float h) {
    for (int i = 0; i < count; ++i) Ragdolls::Engine::Clock::SimulatePhysics(h);
}

}  // namespace ragdoll_tests
