#include "game/effects/ParticleTemplate.h"

#include "game/effects/ParticleDrawer.h"
#include "game/effects/SelfCollision.h"
#include "runtime/core/Object.h"
#include "runtime/particles/ParticleSystem.h"

namespace Assets::Scripts {

using runtime::particles::ParticleSystem;

ParticleSystem& InstantiateParticles(const ParticleSystem& templateSystem, runtime::Vector3 position,
                                     runtime::Quaternion rotation, runtime::Transform* parent) {
    const runtime::Object& source = templateSystem.GetObject();
    runtime::Object& copy = runtime::Object::Create(source.Name(), parent);
    copy.SetActive(false);  // everything is in place before the copy wakes
    copy.SetLayer(source.Layer());
    copy.GetTransform().SetPositionAndRotation(position, rotation);
    auto& system = copy.AddComponent<ParticleSystem>(templateSystem.Settings());
    if (const auto* selfCollision = source.GetComponent<SelfCollision>())
        copy.AddComponent<SelfCollision>().SetEnabled(selfCollision->Enabled());
    if (const auto* drawer = source.GetComponent<ParticleDrawer>())
        copy.AddComponent<ParticleDrawer>().LandedSpread = drawer->LandedSpread;
    copy.SetActive(true);
    return system;
}

}  // namespace Assets::Scripts
