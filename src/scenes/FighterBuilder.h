#pragma once
// One fighter of the match scene: the ragdoll from the character file, its look in team
// colours, and the fighter's own components, wired as a scene author would.
#include "game/ragdoll/CharacterDefinition.h"
#include "runtime/core/Math.h"
#include "runtime/input/KeyCode.h"

#include <string>

namespace Assets::Scripts {
class Wrestler;
}

namespace Scenes {

struct FighterSetup {
    std::string Name;
    runtime::Vector3 Position;  ///< hips, m
    runtime::Vector3 Facing;    ///< horizontal direction it looks in
    int Layer = 0;              ///< of every body part
    runtime::Color Main, Dark;  ///< team colours
    runtime::input::KeyCode Forward, Back, Attack;
};

Assets::Scripts::Wrestler& BuildFighter(const Ragdolls::Engine::Physics::CharacterDefinition& character,
                                        const FighterSetup& setup);
/// Makes each the other's opponent (targets, layers, ground probe).
void MakeOpponents(Assets::Scripts::Wrestler& a, Assets::Scripts::Wrestler& b);

}  // namespace Scenes
