#pragma once
#include "runtime/core/Scene.h"

namespace Scenes {

/// Half the width of the mat, m: the fighters' playing area is ±RingHalfSize in x and z.
inline constexpr float RingHalfSize = 4.5f;

/// The ring: the mat (top at y = 0), ropes and posts, and the arena floor around it, below the
/// mat, on the layer that disqualifies whoever touches it.
void BuildRing(runtime::Scene& scene);

}  // namespace Scenes
