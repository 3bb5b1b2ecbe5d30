#pragma once
// What particles collide with: static surfaces answered by a sphere sweep. The game supplies an
// implementation (StaticParticleColliders today; ray casts into the physics world later).
#include "runtime/core/Math.h"

#include <optional>

namespace runtime::particles {

struct ParticleContact {
    Vector3 Position;  ///< where the sphere's centre comes to rest on the surface, m
    Vector3 Normal;    ///< unit surface normal, pointing away from the collider
};

class IParticleCollisionWorld {
public:
    virtual ~IParticleCollisionWorld() = default;
    /// First contact of a sphere of `radius` m moving from `from` to `to` (world, m), if any.
    /// Called from the main thread during the particle update.
    virtual std::optional<ParticleContact> Sweep(Vector3 from, Vector3 to, float radius) const = 0;
};

}  // namespace runtime::particles
