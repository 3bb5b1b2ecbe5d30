/*
 * Announces a new fighter and keeps its ragdoll's mass and joint break force in line with the
 * player settings. Start applies the current values and subscribes to later changes; OnDestroy
 * unsubscribes. Break force is mass times threshold, so a change of either recomputes it.
 */
#include "game/wrestler/Wrestler.h"

#include "game/ragdoll/PuppetBodyParts.h"
#include "game/settings/SettingsManager.h"

namespace Assets::Scripts {

runtime::Event<Wrestler*> Wrestler::OnWrestlerSpawned;

void Wrestler::Start() {
    OnWrestlerSpawned.Raise(this);
    if (!UseSettings) return;
    const auto& settings = SettingsManager::Current;
    // With the default settings this is 3 kg times 2500 N/kg, or 7500 N.
    BodyParts->SetJointBreakForce(settings.CharactersMass * settings.DismemberThreshold);
    BodyParts->SetBodyPartsMass(settings.CharactersMass);
    _onDismemberChanged = SettingsManager::OnDismemberChanged.Add([this](float v) { OnDismemberChanged(v); });
    _onMassChanged = SettingsManager::OnMassChanged.Add([this](float v) { OnMassChanged(v); });
}

void Wrestler::OnDestroy() {
    if (!UseSettings) return;
    SettingsManager::OnDismemberChanged.Remove(_onDismemberChanged);
    SettingsManager::OnMassChanged.Remove(_onMassChanged);
}

void Wrestler::OnDismemberChanged(float value) {
    BodyParts->SetJointBreakForce(SettingsManager::Current.CharactersMass * value);
}

void Wrestler::OnMassChanged(float value) {
    BodyParts->SetBodyPartsMass(value);
    // This multiplies by the mass in Current, not by value, so Current must hold the new mass
    // before the event is raised.
    OnDismemberChanged(SettingsManager::Current.DismemberThreshold);
}

}  // namespace Assets::Scripts
