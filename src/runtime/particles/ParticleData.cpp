/*
 * Keeps the living particles packed at the front of parallel arrays, so that index i means the
 * same particle in each of them.
 */
#include "runtime/particles/ParticleData.h"

#include <algorithm>

namespace runtime::particles {

void ParticleData::SetCapacity(int capacity) {
    const auto size = std::size_t(std::max(0, capacity));
    Positions.resize(size);
    Velocities.resize(size);
    Lifetimes.resize(size);
    StartLifetimes.resize(size);
    Sizes.resize(size);
    Colors.resize(size);
    Landed.resize(size);
    Count = std::min(Count, int(size));
}

// The slot still holds old values, so the caller must fill every array.
int ParticleData::Add() {
    if (Count >= Capacity()) return -1;
    return Count++;
}

void ParticleData::Remove(int index) {
    // With Count 4, removing 1 copies particle 3 into slot 1 and leaves Count 3; order is not
    // kept.
    const int last = --Count;
    if (index == last) return;
    Positions[index] = Positions[last];
    Velocities[index] = Velocities[last];
    Lifetimes[index] = Lifetimes[last];
    StartLifetimes[index] = StartLifetimes[last];
    Sizes[index] = Sizes[last];
    Colors[index] = Colors[last];
    Landed[index] = Landed[last];
}

}  // namespace runtime::particles
