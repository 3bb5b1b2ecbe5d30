#pragma once
// The particle arrays that the self-collision jobs read and correct. They belong to the
// particle system; the view only points at them for the length of one job chain.
#include "runtime/core/Math.h"

struct SelfCollisionParticles {
    int Count = 0;                           ///< living particles, the first Count entries
    runtime::Vector3* Positions = nullptr;   ///< world positions, m
    runtime::Vector3* Velocities = nullptr;  ///< world velocities, m/s
    const float* Sizes = nullptr;            ///< size of particle k (its diameter, m) at Sizes[k * SizeStride]
    int SizeStride = 1;                      ///< floats between two sizes (3 for an array of 3-vectors)

    float Size(int k) const { return Sizes[static_cast<long>(k) * SizeStride]; }
};
