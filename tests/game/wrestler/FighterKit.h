#pragma once
// Two bundled wrestlers facing each other along x, with their health, locomotion, damage and
// dismemberment wired as the game scene wires them, an audio manager with the game's effect names
// and the game's blood manager, whose announcements are recorded. No clock runs: tests drive the handlers and frames themselves.
#include "fixtures/HeadlessApp.h"
#include "game/ragdoll/BodyPart.h"
#include "runtime/core/Math.h"
#include "runtime/physics/Collision.h"

#include <string>
#include <vector>

namespace Assets::Scripts {
class AudioManager;
class Bot;
class Wrestler;
class WrestlerDamage;
class WrestlerDismemberment;
class WrestlerHealth;
class WrestlerLocomotion;
}  // namespace Assets::Scripts

namespace wrestler_tests {

using Ragdolls::Engine::Physics::BodyPart;

struct Fighter {
    Assets::Scripts::Wrestler* Wrestler = nullptr;
    Assets::Scripts::WrestlerHealth* Health = nullptr;
    Assets::Scripts::WrestlerLocomotion* Locomotion = nullptr;  ///< wired but left disabled
    Assets::Scripts::WrestlerDamage* Damage = nullptr;
    Assets::Scripts::WrestlerDismemberment* Dismemberment = nullptr;
    std::vector<float> HealthAnnounced;

    BodyPart& Part(const std::string& name) const;
    const std::vector<runtime::Ref<BodyPart>>& Parts() const;
};

struct Sound {
    std::string Name;
    float Volume, Pitch;
};

class Ring {
public:
    /// Both fighters are started (damage and dismemberment hooked up) unless `start` is false.
    explicit Ring(bool start = true);
    ~Ring();

    fixtures::HeadlessApp App;
    Fighter Left, Right;  ///< Left stands at x = −1 facing +x, Right at x = +1 facing −x
    std::vector<Sound> Sounds;
    std::vector<float> Splashes;              ///< magnitudes of hit splashes
    std::vector<std::string> BloodStartedAt;  ///< names of the parts whose stump bleeds
    std::vector<std::string> Events;          ///< "fell <name>" and "sound <name>", in order

    runtime::physics::Collider* Floor = nullptr;  ///< static, no body part

    /// A bot on `own`'s fighter against `opponent`, enabled as the game scene enables it.
    Assets::Scripts::Bot& AddBot(Fighter& own, Fighter& opponent);

private:
    Fighter Build(const std::string& name, runtime::Vector3 hips, runtime::Vector3 facing);
    void Record(Fighter& fighter);

    runtime::EventHandle _onSound = 0, _onSplash = 0, _onFlow = 0;
};

/// A collision that began against `other` at a relative speed of `speed` m/s.
runtime::physics::Collision Contact(float speed, runtime::physics::Collider& other);
/// The same against the first collider of another body part.
runtime::physics::Collision Contact(float speed, const BodyPart& other);

}  // namespace wrestler_tests
