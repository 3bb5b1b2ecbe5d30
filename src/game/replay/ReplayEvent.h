#pragma once
// What happened between two recorded frames and is done again when the replay passes them:
// a sound effect started, or a splash of blood.
#include "runtime/core/Math.h"

#include <string>

namespace Assets::Scripts {

struct ReplayEvent {
    virtual ~ReplayEvent() = default;
    virtual void Execute() const {}
};

struct SoundEvent : ReplayEvent {
    std::string Sound;  ///< effect name, as given to the audio manager
    bool Wait = false;
    bool OneShot = false;
    float Volume = 1;  ///< multiplier
    float Pitch = 1;   ///< multiplier

    SoundEvent(std::string sound, bool wait, bool oneShot, float volume, float pitch);
    /// Plays the sound again through the audio manager.
    void Execute() const override;
};

struct BloodEvent : ReplayEvent {
    float Magnitude = 0;        ///< strength of the blow that caused it
    runtime::Vector3 Point{};   ///< world, m
    runtime::Vector3 Normal{};  ///< spray direction, unit

    BloodEvent(float magnitude, runtime::Vector3 point, runtime::Vector3 normal);
    /// Starts the splash again through the blood manager.
    void Execute() const override;
};

}  // namespace Assets::Scripts
