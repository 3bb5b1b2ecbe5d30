#pragma once
// The particle arrays that the self-collision jobs read and correct. They belong to the
// particle system; the view only points at them for the length of one job chain.
#include "runtime/core/Math.h"

struct SelfCollisionParticles {
    int Count = 0;                           ///< living particles, the first Count entries
    runtime::Vector3* Positions = nullptr;   ///< world positions, m
    runtime::Vector3* Velocities = nullptr;  ///< world velocities, m/s
    const float* Sizes = nullptr;            ///< diameters, m
};
