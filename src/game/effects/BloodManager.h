#pragma once
// The blood: a flow from a severed limb's stump that weakens over about twenty seconds, and a
// splash at a hard hit sized by its strength. Each effect is a copy of a template that removes
// itself once its last drop has died (a splash's copy is parked for the next splash); both
// scale with the blood-amount setting.
#include "game/frame/IOnAwake.h"
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"
#include "runtime/core/Math.h"

#include <vector>

namespace runtime::particles {
class ParticleSystem;
}
namespace Ragdolls::Engine::Physics {
class BodyPart;
}

namespace Assets::Scripts {

class BloodManager : public runtime::Component, public Ragdolls::Engine::SceneManagement::IOnAwake {
public:
    using BodyPart = Ragdolls::Engine::Physics::BodyPart;
    using BloodStartDelegate = std::function<void(BodyPart* bodyPart)>;
    using OneShotDelegate = std::function<void(float magnitude, runtime::Vector3 point, runtime::Vector3 normal)>;

    runtime::Ref<runtime::particles::ParticleSystem> Blood;          ///< template of the stump flow
    runtime::Ref<runtime::particles::ParticleSystem> BloodOneShot;   ///< template of the splash

    static runtime::Ref<BloodManager> Instance;
    static runtime::Event<BodyPart*> OnBloodStarted;
    static runtime::Event<float, runtime::Vector3, runtime::Vector3> OnBloodOneShot;

    void OnAwake() override;
    /// Starts the flow at the stump of `bodyPart` (a cut part with a parent and an origin).
    static void StartBlood(BodyPart* bodyPart);
    /// A splash of magnitude × BloodAmount × 0.0001 drops at `point`, spraying along `normal`.
    static void StartBloodOneShot(float magnitude, runtime::Vector3 point, runtime::Vector3 normal);

private:
    runtime::Routine Flow(BodyPart* bodyPart);
    runtime::Routine Splash(float magnitude, runtime::Vector3 point, runtime::Vector3 normal);
    /// A splash copy at `point`, turned by `rotation`: a parked one made new again, or a fresh one.
    runtime::particles::ParticleSystem& TakeSplash(runtime::Vector3 point, runtime::Quaternion rotation);

    /// Finished splashes, inactive: a hard hit reuses one instead of building a new effect.
    std::vector<runtime::Ref<runtime::particles::ParticleSystem>> _parkedSplashes;
};

}  // namespace Assets::Scripts
