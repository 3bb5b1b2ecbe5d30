/*
 * Recorded events keep the arguments of the original effect call, and Execute passes them
 * unchanged to the audio or blood manager, so replay code can run either kind through the
 * ReplayEvent base without knowing which it holds.
 */
#include "game/replay/ReplayEvent.h"

#include "game/effects/AudioManager.h"
#include "game/effects/BloodManager.h"

#include <utility>

namespace Assets::Scripts {

SoundEvent::SoundEvent(std::string sound, bool wait, bool oneShot, float volume, float pitch)
    : Sound(std::move(sound)), Wait(wait), OneShot(oneShot), Volume(volume), Pitch(pitch) {}

void SoundEvent::Execute() const { AudioManager::PlayAudioEffect(Sound, Wait, OneShot, Volume, Pitch); }

BloodEvent::BloodEvent(float magnitude, runtime::Vector3 point, runtime::Vector3 normal)
    : Magnitude(magnitude), Point(point), Normal(normal) {}

void BloodEvent::Execute() const { BloodManager::StartBloodOneShot(Magnitude, Point, Normal); }

}  // namespace Assets::Scripts
