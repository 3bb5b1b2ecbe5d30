#pragma once
// The handle of one fighter: references to its components, its arrival announcement, and the
// binding of its ragdoll's mass and joint break force to the player's settings.
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"

#include <string>

namespace Ragdolls::Engine::Physics {
class PuppetBodyParts;
class PuppetPoseControl;
}  // namespace Ragdolls::Engine::Physics

namespace Assets::Scripts {

class WrestlerDamage;
class WrestlerDismemberment;
class WrestlerHealth;
class WrestlerLocomotion;

class Wrestler : public runtime::Component {
public:
    using WrestlerDelegate = std::function<void(Wrestler* wrestler)>;

    std::string Name;  ///< display name, and the key of the wins table
    runtime::Ref<Ragdolls::Engine::Physics::PuppetPoseControl> PoseControl;
    runtime::Ref<Ragdolls::Engine::Physics::PuppetBodyParts> BodyParts;
    runtime::Ref<WrestlerLocomotion> Locomotion;
    runtime::Ref<WrestlerHealth> Health;
    runtime::Ref<WrestlerDamage> Damage;
    runtime::Ref<WrestlerDismemberment> Dismemberment;
    /// Mass and break force follow the settings (read at start and at destruction only).
    bool UseSettings = true;

    static runtime::Event<Wrestler*> OnWrestlerSpawned;

    /// Break force := current mass × `value`.
    void OnDismemberChanged(float value);
    /// Mass := `value`, then the break force is recomputed with it.
    void OnMassChanged(float value);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    runtime::EventHandle _onDismemberChanged = 0;
    runtime::EventHandle _onMassChanged = 0;
};

/// Does nothing; may mark a fighter's objects.
class WrestlerCustomization : public runtime::Component {};

}  // namespace Assets::Scripts
