/*
 * Runs blood effects as routines on the instance that woke last. The static entry points check
 * that it is alive and start a routine, which takes a particle copy, raises the matching event and
 * then waits frame by frame for the drops to die. A stump flow ends by destroying its copy, while
 * a splash goes inactive into the parked list, from which TakeSplash serves later splashes.
 */
#include "game/effects/BloodManager.h"

#include "game/effects/ParticleTemplate.h"
#include "game/ragdoll/BodyPart.h"
#include "game/settings/SettingsManager.h"
#include "runtime/core/Object.h"
#include "runtime/core/Time.h"
#include "runtime/particles/ParticleSystem.h"

#include <algorithm>
#include <stdexcept>

namespace Assets::Scripts {

using runtime::Ref;
using runtime::particles::ParticleSystem;

Ref<BloodManager> BloodManager::Instance;
runtime::Event<BloodManager::BodyPart*> BloodManager::OnBloodStarted;
runtime::Event<float, runtime::Vector3, runtime::Vector3> BloodManager::OnBloodOneShot;

void BloodManager::OnAwake() { Instance = this; }

static BloodManager& LiveManager() {
    if (!BloodManager::Instance) throw std::logic_error("no BloodManager is alive");
    return *BloodManager::Instance;
}

void BloodManager::StartBlood(BodyPart* bodyPart) {
    BloodManager& manager = LiveManager();
    manager.StartRoutine(manager.Flow(bodyPart));
}

void BloodManager::StartBloodOneShot(float magnitude, runtime::Vector3 point, runtime::Vector3 normal) {
    BloodManager& manager = LiveManager();
    manager.StartRoutine(manager.Splash(magnitude, point, normal));
}

// Destroys the effect once it has nothing left to show; true when it is gone.
static bool Finished(const Ref<ParticleSystem>& effect) {
    if (effect && effect->ParticleCount() > 0) return false;
    if (effect) runtime::Object::Destroy(&effect->GetObject());
    return true;
}

runtime::Routine BloodManager::Flow(BodyPart* bodyPart) {
    if (!Blood || !bodyPart->Origin || !bodyPart->Parent)
        throw std::invalid_argument("a stump flow needs a blood template and a cut part with a parent");
    runtime::Transform& origin = bodyPart->Origin->GetTransform();
    // Parented to the origin, so the emitter follows the moving limb from 0.2 in front of it.
    Ref<ParticleSystem> flow = &InstantiateParticles(*Blood, origin.Position() + 0.2f * origin.Forward(),
                                                     origin.Rotation(), &origin);
    // Sensitivity 1 gives strength 10, which at 0.5 per second lasts 20 seconds.
    float strength = bodyPart->Parent->DamageSensitivity * 10;
    OnBloodStarted.Raise(bodyPart);
    while (strength > 0) {
        // The effect can be destroyed between frames, so the reference is tested again after each
        // wait.
        if (!flow) co_return;
        // Read every frame, so a changed setting acts on a flow already running. At strength 10
        // and amount 1, the rates are 1 over time and 0.125 over distance.
        const float amount = SettingsManager::Current.BloodAmount;
        auto& settings = flow->Settings();
        settings.Emission.RateOverTime = strength * amount * 0.1f;
        settings.Emission.RateOverDistance = strength * amount * 0.0125f;
        settings.StartSpeed = strength;
        strength -= 0.5f * runtime::Time::DeltaTime();
        co_await runtime::EndOfFrame{};
    }
    while (!Finished(flow)) co_await runtime::EndOfFrame{};
}

runtime::Routine BloodManager::Splash(float magnitude, runtime::Vector3 point, runtime::Vector3 normal) {
    if (!BloodOneShot) throw std::invalid_argument("a splash needs a blood template");
    Ref<ParticleSystem> splash = &TakeSplash(point, runtime::LookRotation(normal));
    // Held inside int's range before the cast, which is undefined beyond it (and for NaN).
    const float count = magnitude * SettingsManager::Current.BloodAmount * 0.0001f;
    // Magnitude 50000 at amount 1 gives 5 drops; a count below 1 emits none, yet the event is
    // still raised.
    splash->Emit(count >= 1 ? static_cast<int>(std::min(count, 1e9f)) : 0);
    OnBloodOneShot.Raise(magnitude, point, normal);
    while (splash && splash->ParticleCount() > 0) co_await runtime::EndOfFrame{};
    // A destroyed splash must not be parked.
    if (!splash) co_return;
    splash->GetObject().SetActive(false);
    _parkedSplashes.push_back(splash);
}

ParticleSystem& BloodManager::TakeSplash(runtime::Vector3 point, runtime::Quaternion rotation) {
    // Takes the latest parked splash first and drops dead references on the way; an empty list
    // leads to a fresh copy.
    while (!_parkedSplashes.empty()) {
        Ref<ParticleSystem> parked = std::move(_parkedSplashes.back());
        _parkedSplashes.pop_back();
        if (!parked) continue;  // gone with someone else's destroy
        ReuseParticles(*parked, *BloodOneShot, point, rotation);
        return *parked;
    }
    return InstantiateParticles(*BloodOneShot, point, rotation);
}

}  // namespace Assets::Scripts
