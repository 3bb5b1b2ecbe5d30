#pragma once
// Drops placed by hand, beside a particle system that never emits on the same object. Step()
// hands them to the object's self-collision the way the system hands over its own particles
// after each update: schedule, then complete before the data is touched again.
#include "game/effects/SelfCollision.h"
#include "runtime/core/Object.h"
#include "runtime/particles/ParticleSystem.h"

#include <vector>

namespace fixtures {

class DropSystem {
public:
    explicit DropSystem(runtime::Object& object, int maxParticles = 16)
        : _object(object), _system(object.AddComponent<runtime::particles::ParticleSystem>(Quiet(maxParticles))) {}

    /// The system's settings that self-collision reads: maximum count, start size, bounce, radius scale.
    runtime::particles::ParticleSystemSettings& Settings() { return _system.Settings(); }

    void AddDrop(runtime::Vector3 position, runtime::Vector3 velocity, float size) {
        if (Data.Count == Data.Capacity()) Data.SetCapacity(2 * Data.Capacity() + 8);
        const int k = Data.Add();
        Positions[k] = position;
        Velocities[k] = velocity;
        Sizes[k] = size;
    }
    void Step() {
        SelfCollision& collision = *_object.GetComponent<SelfCollision>();
        collision.Schedule(Data);
        collision.Complete();
    }

    runtime::particles::ParticleData Data;
    std::vector<runtime::Vector3>& Positions = Data.Positions;   ///< m
    std::vector<runtime::Vector3>& Velocities = Data.Velocities;  ///< m/s
    std::vector<float>& Sizes = Data.Sizes;                       ///< diameters, m

private:
    static runtime::particles::ParticleSystemSettings Quiet(int maxParticles) {
        runtime::particles::ParticleSystemSettings s;
        s.PlayOnAwake = false;
        s.Emission.RateOverTime = 0;
        s.MaxParticles = maxParticles;
        s.StartSize = 0.1f;
        return s;
    }

    runtime::Object& _object;
    runtime::particles::ParticleSystem& _system;
};

}  // namespace fixtures
