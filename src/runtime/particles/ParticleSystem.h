#pragma once
// A component that emits, moves and retires particles in world space each frame (game time:
// nothing moves while the time scale is 0). Particles fall with the world's gravity, land on
// the collision world's surfaces, and can be worked on by worker-thread jobs through a hook.
#include "runtime/core/Component.h"
#include "runtime/particles/ParticleData.h"
#include "runtime/particles/ParticleSystemSettings.h"

#include <random>

namespace runtime::particles {

class IParticleJobHook;

class ParticleSystem : public Component {
public:
    explicit ParticleSystem(ParticleSystemSettings settings = {});
    ~ParticleSystem() override;

    /// Changes apply from the next update (a new MaxParticles resizes the particle arrays).
    ParticleSystemSettings& Settings() { return _settings; }
    const ParticleSystemSettings& Settings() const { return _settings; }

    /// Starts emitting; a stopped system starts a new cycle.
    void Play();
    /// Stops emitting; living particles live on.
    void Stop();
    /// Removes every particle at once.
    void Clear();
    /// Emits `count` particles now from the emitter's shape (fewer when MaxParticles is reached).
    void Emit(int count);
    /// Starts over as a new system with `settings` does once awake: no particles, its random
    /// sequence from the beginning, playing if PlayOnAwake. For effects that reuse their objects.
    void Restart(const ParticleSystemSettings& settings);

    bool IsEmitting() const { return _emitting; }
    int ParticleCount() const { return _data.Count; }
    /// Not emitting and no particle left.
    bool IsDone() const { return !_emitting && _data.Count == 0; }

    /// The particles, for drawing and for jobs; completes scheduled jobs first.
    const ParticleData& Particles();

    /// Jobs to schedule after each update; nullptr removes the hook. The hook must outlive its
    /// use here (remove it before destroying it).
    void SetJobHook(IParticleJobHook* hook);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { CompleteJobs(); }
    void Update() override;
    void OnDestroy() override { CompleteJobs(); }

private:
    void CompleteJobs();
    void Age(float dt);
    void Move(float dt);
    void EmitOverTime(float dt);
    void EmitOverDistance(Vector3 emitter);
    void AdvanceCycle(float dt);
    /// A new particle at `origin` plus the shape's offset, turned by the emitter's rotation.
    void Spawn(Vector3 origin, Quaternion rotation);
    float Pick(const FloatRange& range);

    ParticleSystemSettings _settings;
    ParticleData _data;
    std::mt19937 _random;
    IParticleJobHook* _hook = nullptr;
    bool _jobsScheduled = false;
    bool _emitting = false;
    bool _hasRun = false;  // played or emitted at least once (the stop action waits for it)
    float _cycleTime = 0;       // s into the current cycle
    float _timeCredit = 0;      // fractional particles owed by the rate over time
    float _distanceCredit = 0;  // fractional particles owed by the rate over distance
    Vector3 _lastEmitterPosition{0, 0, 0};
};

}  // namespace runtime::particles
