#pragma once
// Every blow and knock that took a fighter's health, for the tuning harness: when, which part
// struck which, how fast they met and how fast the striker moved, the health it took and whether
// it played "Punch". It listens to the body parts' collisions after the damage rule has handled
// them, so each loss it sees is the collision's own.
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"
#include "runtime/storage/Json.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Assets::Scripts {
class Wrestler;
}
namespace Ragdolls::Engine::Physics {
class BodyPart;
}
namespace runtime::physics {
struct Collision;
}

namespace Scenes {

class BlowLedger {
public:
    using Wrestler = Assets::Scripts::Wrestler;
    using BodyPart = Ragdolls::Engine::Physics::BodyPart;

    struct Blow {
        float Time = 0;          ///< s of physics time
        std::string By, On;      ///< the striking part (or the other object) and the part struck
        float Contact = 0;       ///< the contact's relative speed, m/s
        /// Of the striking part's body before the step and after it, which the damage rule reads
        /// (0 for anything that is no body part), m/s.
        float StrikerBefore = 0, StrikerAfter = 0;
        float Lost = 0;          ///< health
        bool Punch = false;      ///< it played "Punch" and splashed
    };

    ~BlowLedger();
    /// Listens to every part of `fighters`; call once the damage rule listens to them.
    void Listen(const std::vector<Wrestler*>& fighters);
    /// The damage rule has just written a loss, or splashed.
    void Lost(const Wrestler& fighter, float amount);
    void Splashed();
    /// Before each physics step: how fast each part moves into it.
    void BeforeStep();
    void Advance(float timeStep) { _time += timeStep; }

    bool Listening() const { return !_onCollision.empty(); }
    /// [[t, by, on, contact, striker before, striker after, lost, punch], …] of the blows
    /// `fighter` took.
    runtime::Json Taken(const Wrestler& fighter) const;

private:
    void OnCollision(const runtime::physics::Collision& collision, const BodyPart& part);

    struct Pending {
        const Wrestler* Fighter = nullptr;
        float Lost = 0;
        bool Punch = false;
    };
    Pending _pending;
    float _time = 0;
    std::map<const Wrestler*, std::vector<Blow>> _taken;
    std::map<const BodyPart*, float> _speedBefore;
    std::vector<std::pair<runtime::Ref<BodyPart>, runtime::EventHandle>> _onCollision;
};

}  // namespace Scenes
