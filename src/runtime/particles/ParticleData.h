#pragma once
// The particles of one system, structure-of-arrays, in world space. Every array has Capacity()
// entries (the system's maximum particle count); the first Count are alive. Arrays are sized
// once and never reallocated while the capacity stays the same, so jobs may hold on to them.
#include "runtime/core/Math.h"

#include <cstdint>
#include <vector>

namespace runtime::particles {

struct ParticleData {
    int Count = 0;
    std::vector<Vector3> Positions;       ///< m, world space
    std::vector<Vector3> Velocities;      ///< m/s
    std::vector<float> Lifetimes;         ///< s still to live
    std::vector<float> StartLifetimes;    ///< s given at birth
    std::vector<float> Sizes;             ///< diameter, m
    std::vector<Color> Colors;
    std::vector<std::uint8_t> Landed;     ///< 1 while touching a collider

    int Capacity() const { return int(Positions.size()); }
    /// Resizes every array; particles beyond the new capacity are dropped.
    void SetCapacity(int capacity);
    /// Index of a new particle slot, or -1 when full.
    int Add();
    /// Removes particle `index` by moving the last living particle into its slot.
    void Remove(int index);
};

}  // namespace runtime::particles
