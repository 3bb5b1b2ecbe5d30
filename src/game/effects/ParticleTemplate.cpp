/*
 * Builds a particle object from a template's settings and optional components, or resets an
 * earlier copy to the template's present state. Both paths set placement, settings and switches
 * before activating the object, so that it wakes fully configured.
 */
#include "game/effects/ParticleTemplate.h"

#include "game/effects/ParticleDrawer.h"
#include "game/effects/SelfCollision.h"
#include "runtime/core/Object.h"
#include "runtime/particles/ParticleSystem.h"

namespace Assets::Scripts {

using runtime::particles::ParticleSystem;

namespace {

// The template's switches as they are now: the settings may have turned self-collision on or off.
void TakeSwitches(const runtime::Object& source, runtime::Object& copy) {
    // The copy must already hold each of these components that the source has, because the result
    // of its lookup is used unchecked.
    if (const auto* selfCollision = source.GetComponent<SelfCollision>())
        copy.GetComponent<SelfCollision>()->SetEnabled(selfCollision->Enabled());
    if (const auto* drawer = source.GetComponent<ParticleDrawer>())
        copy.GetComponent<ParticleDrawer>()->LandedSpread = drawer->LandedSpread;
}

}  // namespace

ParticleSystem& InstantiateParticles(const ParticleSystem& templateSystem, runtime::Vector3 position,
                                     runtime::Quaternion rotation, runtime::Transform* parent) {
    const runtime::Object& source = templateSystem.GetObject();
    runtime::Object& copy = runtime::Object::Create(source.Name(), parent);
    copy.SetActive(false);  // everything is in place before the copy wakes
    // EffectRenderer shows or hides blood by layer, so the copy needs the template's.
    copy.SetLayer(source.Layer());
    copy.GetTransform().SetPositionAndRotation(position, rotation);
    // Added before the other two, as both look up the particle system on their object and throw if
    // it is missing.
    auto& system = copy.AddComponent<ParticleSystem>(templateSystem.Settings());
    if (source.GetComponent<SelfCollision>()) copy.AddComponent<SelfCollision>();
    if (source.GetComponent<ParticleDrawer>()) copy.AddComponent<ParticleDrawer>();
    TakeSwitches(source, copy);
    copy.SetActive(true);
    return system;
}

void ReuseParticles(ParticleSystem& copy, const ParticleSystem& templateSystem, runtime::Vector3 position,
                    runtime::Quaternion rotation) {
    runtime::Object& object = copy.GetObject();
    object.GetTransform().SetPositionAndRotation(position, rotation);
    // Takes the settings afresh, since the template may have changed since the copy was made.
    // Name, layer and parent stay as they were.
    copy.Restart(templateSystem.Settings());
    TakeSwitches(templateSystem.GetObject(), object);
    object.SetActive(true);
}

}  // namespace Assets::Scripts
