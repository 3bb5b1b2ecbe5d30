#pragma once
// Turns the collisions that begin on a fighter's body parts into pain (a red tint that fades
// with game time) and lost health, with a "Punch" and a splash of blood for hard blows from the
// opponent and a "GenericHit" for hard knocks against anything else. Health below zero fails
// the fighter; a fighter that fails for any reason ends at health 0.
#include "game/frame/IOnStart.h"
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"
#include "runtime/core/Math.h"

#include <random>
#include <unordered_map>
#include <vector>

namespace runtime::particles {
class ParticleSystem;
}
namespace runtime::physics {
struct Collision;
}
namespace runtime::render {
class MeshRenderer;
}
namespace Ragdolls::Engine::Physics {
class BodyPart;
}

namespace Assets::Scripts {

class Wrestler;

class WrestlerDamage : public runtime::Component, public Ragdolls::Engine::SceneManagement::IOnStart {
public:
    using BodyPart = Ragdolls::Engine::Physics::BodyPart;

    Assets::Scripts::Wrestler* Wrestler = nullptr;          ///< own fighter
    runtime::Ref<runtime::particles::ParticleSystem> Blood;  ///< scene reference, unused here
    float DamageMultiplier = 0.1f;                          ///< scale of all health loss

    /// Hooks every body part's collisions and the fighter's fall, and takes the rest colours.
    void OnStart() override;
    /// Every part back to no pain and its rest colour at once.
    void ClearPain();
    /// A collision began on the own part `part`.
    void OnCollision(const runtime::physics::Collision& collision, BodyPart* part);
    /// Per frame: pain fades by one per second of game time and tints its part.
    void OnUpdate();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Visual {
        runtime::Ref<runtime::render::MeshRenderer> Renderer;
        runtime::Color StartingColor;  ///< the renderer's tint when the fighter started
    };

    void HitByBodyPart(const runtime::physics::Collision& collision, const BodyPart& part, const BodyPart& other);
    void Knocked(float speed, const BodyPart& part);
    void Tint(const BodyPart& part, float pain);
    float RandomPitch();

    std::unordered_map<const BodyPart*, std::vector<Visual>> _visuals;
    std::mt19937 _random{0x5eed};
    runtime::EventHandle _onUpdate = 0;
};

}  // namespace Assets::Scripts
