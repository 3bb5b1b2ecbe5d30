#pragma once
// Blood effects are copies of authored templates: an inactive object holding a particle system
// (its look) and, optionally, the self-collision component the settings switch on and off.
#include "runtime/core/Transform.h"

namespace runtime::particles {
class ParticleSystem;
}

namespace Assets::Scripts {

/// A fresh active copy of `templateSystem`'s object placed at `position`/`rotation` (world),
/// carrying the template's self-collision switch and drawer. Returns the copy's particle system.
runtime::particles::ParticleSystem& InstantiateParticles(const runtime::particles::ParticleSystem& templateSystem,
                                                         runtime::Vector3 position, runtime::Quaternion rotation,
                                                         runtime::Transform* parent = nullptr);

/// Makes an inactive earlier copy of `templateSystem` (from InstantiateParticles, with no parent)
/// what a fresh copy would be at `position`/`rotation`, and activates it.
void ReuseParticles(runtime::particles::ParticleSystem& copy, const runtime::particles::ParticleSystem& templateSystem,
                    runtime::Vector3 position, runtime::Quaternion rotation);

}  // namespace Assets::Scripts
