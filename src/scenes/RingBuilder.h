#pragma once
#include "runtime/core/Scene.h"
#include "scenes/ArenaDefinition.h"

namespace Scenes {

/// The ring of `arena`: the mat (top at y = 0), ropes and posts, and the arena floor around it,
/// below the mat, on the layer that disqualifies whoever touches it.
void BuildRing(runtime::Scene& scene, const ArenaDefinition& arena);

}  // namespace Scenes
