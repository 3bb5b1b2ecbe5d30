/*
 * Subscribes to the fighter's body parts in OnStart and then acts only when one reports a loss. A
 * cut on any part leads to StartBlood, while severing matters for the head alone.
 */
#include "game/wrestler/WrestlerDismemberment.h"

#include "game/effects/AudioManager.h"
#include "game/effects/BloodManager.h"
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerLocomotion.h"

namespace Assets::Scripts {

void WrestlerDismemberment::OnStart() {
    for (const runtime::Ref<BodyPart>& part : Wrestler->BodyParts->BodyParts) {
        part->OnCut.Add([this](float, BodyPart* cut) { StartBlood(cut); });
        // Severing raises before the cut, so a lost head fails the fighter before the sound.
        part->OnSever.Add([this](BodyPart* severed) {
            // Fail keeps its first cause, so a head lost after another fall changes nothing.
            if (severed->Name == "Head") Wrestler->Locomotion->Fail(FallCause::Head);
        });
    }
}

void WrestlerDismemberment::StartBlood(BodyPart* bodyPart) {
    AudioManager::PlayAudioEffect("Dismember", true, true, 1, std::uniform_real_distribution<float>(0.9f, 1.0f)(_random));
    BloodManager::StartBlood(bodyPart);
}

}  // namespace Assets::Scripts
