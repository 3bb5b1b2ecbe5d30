/*
 * Advances one emitter's particles in a fixed order on each update: wait for earlier jobs, age,
 * move and collide, then spawn, so a particle born now stays at its birth point until the next
 * update. The hook's jobs work on the same arrays after Update returns, so the methods that change
 * those arrays or hand them out call CompleteJobs first. Both emission rates feed fractional
 * credits that carry over between frames, and every random choice comes from the one seeded
 * generator.
 */
#include "runtime/particles/ParticleSystem.h"

#include "runtime/core/Object.h"
#include "runtime/core/Time.h"
#include "runtime/particles/IParticleCollisionWorld.h"
#include "runtime/particles/IParticleJobHook.h"
#include "runtime/particles/ParticleShape.h"
#include "runtime/physics/World.h"

#include <algorithm>
#include <cmath>

namespace runtime::particles {

// The generator is seeded from the member because the parameter has been moved from by then; this
// relies on _settings being declared before _random.
ParticleSystem::ParticleSystem(ParticleSystemSettings settings)
    : _settings(std::move(settings)), _random(_settings.RandomSeed) {
    _data.SetCapacity(_settings.MaxParticles);
}

ParticleSystem::~ParticleSystem() { CompleteJobs(); }

void ParticleSystem::Awake() {
    if (_settings.PlayOnAwake) Play();
}

// Restarts the distance measurement here, so a move made while the component was disabled does not
// emit a trail on the next update.
void ParticleSystem::OnEnable() { _lastEmitterPosition = GetTransform().Position(); }

// Calling this while already emitting keeps the current cycle and the credits; only a stopped
// system has them reset.
void ParticleSystem::Play() {
    if (!_emitting) {
        _cycleTime = 0;
        _timeCredit = 0;
        _distanceCredit = 0;
    }
    _emitting = true;
    _hasRun = true;
}

void ParticleSystem::Stop() { _emitting = false; }

void ParticleSystem::Clear() {
    CompleteJobs();
    _data.Count = 0;
}

void ParticleSystem::Emit(int count) {
    CompleteJobs();
    _hasRun = true;
    // What does not fit is never looped over: a huge request costs no more than a full system.
    count = std::clamp(count, 0, _data.Capacity() - _data.Count);
    const Transform& emitter = GetTransform();
    for (int i = 0; i < count; ++i) Spawn(emitter.Position(), emitter.Rotation());
}

void ParticleSystem::Restart(const ParticleSystemSettings& settings) {
    CompleteJobs();
    _settings = settings;
    _random.seed(_settings.RandomSeed);
    _data.Count = 0;
    if (_data.Capacity() != _settings.MaxParticles) _data.SetCapacity(_settings.MaxParticles);
    _emitting = _hasRun = false;
    _cycleTime = _timeCredit = _distanceCredit = 0;
    if (_settings.PlayOnAwake) Play();
}

const ParticleData& ParticleSystem::Particles() {
    CompleteJobs();
    return _data;
}

void ParticleSystem::SetJobHook(IParticleJobHook* hook) {
    CompleteJobs();
    _hook = hook;
}

// The flag is cleared before waiting, so if the hook throws from Complete, the next call does not
// wait for the same run again.
void ParticleSystem::CompleteJobs() {
    if (!_jobsScheduled) return;
    _jobsScheduled = false;
    if (_hook) _hook->Complete();
}

void ParticleSystem::Update() {
    CompleteJobs();
    const Vector3 emitter = GetTransform().Position();
    const float dt = Time::DeltaTime();
    if (dt <= 0) {  // frozen: the emitter's moves while paused emit nothing later
        _lastEmitterPosition = emitter;
        return;
    }
    if (_data.Capacity() != _settings.MaxParticles) _data.SetCapacity(_settings.MaxParticles);
    Age(dt);
    Move(dt);
    if (_emitting) {
        EmitOverTime(dt);
        EmitOverDistance(emitter);
        AdvanceCycle(dt);
    }
    _lastEmitterPosition = emitter;

    // Without _hasRun, a system that has not been played yet would count as done and be destroyed
    // on its first update. The return also keeps jobs from being scheduled for an object on its
    // way out.
    if (_hasRun && IsDone() && _settings.OnStop == StopAction::Destroy) {
        Object::Destroy(&GetObject());
        return;
    }
    if (_hook && _data.Count > 0) {
        _hook->Schedule(_data);
        _jobsScheduled = true;
    }
}

void ParticleSystem::Age(float dt) {
    // Counts down because Remove shrinks the live range during the walk.
    for (int k = _data.Count - 1; k >= 0; --k) {
        _data.Lifetimes[k] -= dt;
        if (_data.Lifetimes[k] <= 0) _data.Remove(k);
    }
}

void ParticleSystem::Move(float dt) {
    const Vector3 gravity = physics::World::Instance().Gravity() * _settings.GravityModifier;
    const CollisionSettings& collision = _settings.Collision;
    const IParticleCollisionWorld* world = collision.Enabled ? collision.World.get() : nullptr;
    for (int k = 0; k < _data.Count; ++k) {
        Vector3& v = _data.Velocities[k];
        v += gravity * dt;
        const Vector3 from = _data.Positions[k];
        Vector3 to = from + v * dt;
        const auto contact = world ? world->Sweep(from, to, _data.Sizes[k] * 0.5f * collision.RadiusScale) : std::nullopt;
        if (contact) {
            const float intoSurface = glm::dot(v, contact->Normal);
            // Only motion into the surface is reflected. With a normal speed of -4 and Bounce 0.5,
            // adding 6 along the normal gives +2; Dampen 0.25 then scales the whole velocity,
            // leaving 1.5.
            if (intoSurface < 0) v -= (1 + collision.Bounce) * intoSurface * contact->Normal;
            v *= 1 - std::clamp(collision.Dampen, 0.0f, 1.0f);
            // Landed still holds the previous update's contact, so a particle resting on a surface
            // pays this loss once and not every frame. One that runs out of lifetime here is
            // removed by the next Age.
            if (!_data.Landed[k]) _data.Lifetimes[k] -= collision.LifetimeLoss * _data.StartLifetimes[k];
            to = contact->Position;
        }
        _data.Landed[k] = contact ? 1 : 0;
        _data.Positions[k] = to;
    }
}

void ParticleSystem::EmitOverTime(float dt) {
    // At 10 particles per second and 0.016 s frames, each frame adds 0.16; the seventh reaches
    // 1.12, spawns one particle and carries 0.12 over.
    _timeCredit += std::max(0.0f, _settings.Emission.RateOverTime) * dt;
    const int count = int(_timeCredit);
    _timeCredit -= float(count);
    const Transform& emitter = GetTransform();
    for (int i = 0; i < count; ++i) Spawn(emitter.Position(), emitter.Rotation());
}

void ParticleSystem::EmitOverDistance(Vector3 emitter) {
    const float moved = glm::length(emitter - _lastEmitterPosition);  // m
    _distanceCredit += std::max(0.0f, _settings.Emission.RateOverDistance) * moved;
    const int count = int(_distanceCredit);
    _distanceCredit -= float(count);
    // Spread them along the path so a fast emitter leaves a trail, not a clump.
    const Quaternion rotation = GetTransform().Rotation();
    // The fractions run from 1/count to 1: four particles sit at 0.25, 0.5, 0.75 and 1. The old
    // position is left out, since the previous update's path ended there.
    for (int i = 0; i < count; ++i)
        Spawn(Lerp(_lastEmitterPosition, emitter, float(i + 1) / float(count)), rotation);
}

void ParticleSystem::AdvanceCycle(float dt) {
    _cycleTime += dt;
    if (_cycleTime < _settings.Duration) return;
    // The remainder carries the overshoot into the next cycle: 5.02 s with a Duration of 5
    // continues at 0.02. A Duration of zero or less ends emission after one update even when
    // looping, which also keeps fmod from a zero divisor.
    if (_settings.Looping && _settings.Duration > 0)
        _cycleTime = std::fmod(_cycleTime, _settings.Duration);
    else
        _emitting = false;
}

void ParticleSystem::Spawn(Vector3 origin, Quaternion rotation) {
    // A negative index means there is no room, and the particle is dropped before any random
    // number is drawn. The order of the draws below decides what a given seed looks like, so
    // reordering them changes existing effects.
    const int k = _data.Add();
    if (k < 0) return;
    const ParticleSpawn spawn = SampleShape(_settings.Shape, _random);
    _data.Positions[k] = origin + rotation * spawn.Offset;
    _data.Velocities[k] = rotation * spawn.Direction * Pick(_settings.StartSpeed);
    _data.StartLifetimes[k] = _data.Lifetimes[k] = std::max(1e-4f, Pick(_settings.StartLifetime));
    _data.Sizes[k] = Pick(_settings.StartSize);
    const float blend = std::uniform_real_distribution<float>(0.0f, 1.0f)(_random);
    const Color &a = _settings.StartColor.Min, &b = _settings.StartColor.Max;
    _data.Colors[k] = Color{Lerp(a.r, b.r, blend), Lerp(a.g, b.g, blend), Lerp(a.b, b.b, blend), Lerp(a.a, b.a, blend)};
    _data.Landed[k] = 0;
}

float ParticleSystem::Pick(const FloatRange& range) {
    // A constant draws nothing from the generator, so turning it into a range shifts all later
    // draws. The min and max below accept reversed ranges, which the distribution itself does not
    // allow.
    if (range.Min == range.Max) return range.Min;
    return std::uniform_real_distribution<float>(std::min(range.Min, range.Max), std::max(range.Min, range.Max))(_random);
}

}  // namespace runtime::particles
