#pragma once
#include "runtime/core/Scene.h"

namespace Scenes {

/// A scene with nothing but its bootstrap data: brings the clock up and steps an empty world.
void BuildEmpty(runtime::Scene& scene);

}  // namespace Scenes
