#pragma once
// Gives a torn-off limb its sound and its stream of blood, and makes losing the head fatal.
#include "game/frame/IOnStart.h"
#include "runtime/core/Component.h"

#include <random>

namespace runtime::particles {
class ParticleSystem;
}
namespace Ragdolls::Engine::Physics {
class BodyPart;
}

namespace Assets::Scripts {

class Wrestler;

class WrestlerDismemberment : public runtime::Component, public Ragdolls::Engine::SceneManagement::IOnStart {
public:
    using BodyPart = Ragdolls::Engine::Physics::BodyPart;

    Assets::Scripts::Wrestler* Wrestler = nullptr;          ///< own fighter
    runtime::Ref<runtime::particles::ParticleSystem> Blood;  ///< scene reference, unused here

    /// Hooks the cut and sever events of every body part of the fighter.
    void OnStart() override;
    /// Plays "Dismember", then starts the bleeding at the cut part's stump.
    void StartBlood(BodyPart* bodyPart);

private:
    std::mt19937 _random{0xb100d};
};

}  // namespace Assets::Scripts
