#pragma once
#include "runtime/core/Scene.h"

namespace Scenes {

/// The audio manager with every game sound and music track, unless one is alive already (it
/// outlives scenes).
void EnsureAudioManager(runtime::Scene& scene);
/// The blood manager with its stump-flow and splash templates.
void BuildBloodManager(runtime::Scene& scene);

}  // namespace Scenes
