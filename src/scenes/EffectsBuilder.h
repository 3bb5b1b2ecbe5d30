#pragma once
#include "runtime/core/Scene.h"

namespace runtime {
class Object;
}

namespace Scenes {

/// The audio manager with every game sound and music track, unless one is alive already (it
/// outlives scenes).
void EnsureAudioManager(runtime::Scene& scene);
/// The blood manager with its stump-flow and splash templates.
void BuildBloodManager(runtime::Scene& scene);
/// The post-processing of the camera on `mainCamera`: a fluid camera for the blood layer and the
/// composite that lays it over the frame (or plain drops when `renderFluid` is false).
void AddEffectRenderer(runtime::Scene& scene, runtime::Object& mainCamera, bool renderFluid);

}  // namespace Scenes
