#pragma once
#include "runtime/core/Scene.h"

namespace Scenes {

/// "Menu": the menu screens around the ring, seen by the flying menu camera.
void BuildMenu(runtime::Scene& scene);

}  // namespace Scenes
