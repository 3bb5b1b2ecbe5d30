#pragma once
// Where a new particle starts and which way it flies, in the emitter's own frame.
#include "runtime/core/Math.h"
#include "runtime/particles/ParticleSystemSettings.h"

#include <random>

namespace runtime::particles {

struct ParticleSpawn {
    Vector3 Offset;     ///< from the emitter, m
    Vector3 Direction;  ///< unit
};

ParticleSpawn SampleShape(const ShapeSettings& shape, std::mt19937& random);

}  // namespace runtime::particles
