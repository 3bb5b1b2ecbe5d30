#pragma once
// How a particle system looks and moves: plain values with defaults, copied into each system
// (a template is just a settings value).
#include "runtime/core/Math.h"

#include <cstdint>
#include <memory>

namespace runtime::particles {

class IParticleCollisionWorld;

/// Picked uniformly between Min and Max for each new particle; a constant when they are equal.
struct FloatRange {
    float Min = 0, Max = 0;
    FloatRange() = default;
    FloatRange(float constant) : Min(constant), Max(constant) {}
    FloatRange(float min, float max) : Min(min), Max(max) {}
};

/// Each new particle gets a colour between Min and Max (componentwise blend, one random factor).
struct ColorRange {
    Color Min, Max;
    ColorRange() = default;
    ColorRange(Color constant) : Min(constant), Max(constant) {}
    ColorRange(Color min, Color max) : Min(min), Max(max) {}
};

enum class EmitterShape {
    Cone,    ///< from a disc facing the emitter's +Z, spreading up to Angle from +Z
    Sphere,  ///< from inside a ball, in every direction
};

struct ShapeSettings {
    EmitterShape Type = EmitterShape::Cone;
    float Angle = 25;    ///< cone half-angle at the disc's rim, degrees
    float Radius = 0;    ///< disc or ball radius, m
};

struct EmissionSettings {
    float RateOverTime = 10;     ///< particles per second of game time
    float RateOverDistance = 0;  ///< particles per metre the emitter moves
};

struct CollisionSettings {
    bool Enabled = false;
    /// What particles land on; nothing when null.
    std::shared_ptr<const IParticleCollisionWorld> World;
    float Bounce = 0;        ///< fraction of the speed into the surface kept, bounced back
    float Dampen = 0;        ///< fraction of the speed lost at every contact, 0..1
    float LifetimeLoss = 0;  ///< fraction of the start lifetime lost when a particle lands
    float RadiusScale = 1;   ///< collision radius = size / 2 × this
};

enum class StopAction {
    None,
    Destroy,  ///< destroy the object once emission has stopped and the last particle died
};

struct ParticleSystemSettings {
    float Duration = 5;        ///< length of one emission cycle, s
    bool Looping = true;       ///< cycles repeat; otherwise emission stops after one
    bool PlayOnAwake = true;
    FloatRange StartLifetime{5};  ///< s
    FloatRange StartSpeed{5};     ///< m/s
    FloatRange StartSize{1};      ///< diameter, m
    ColorRange StartColor;
    float GravityModifier = 0;  ///< × the world's gravity
    int MaxParticles = 1000;
    StopAction OnStop = StopAction::None;
    std::uint32_t RandomSeed = 1;
    EmissionSettings Emission;
    ShapeSettings Shape;
    CollisionSettings Collision;
};

}  // namespace runtime::particles
