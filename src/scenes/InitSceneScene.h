#pragma once
#include "runtime/core/Scene.h"

namespace Scenes {

/// "InitScene": the loading screen that brings up the menu.
void BuildInitScene(runtime::Scene& scene);

}  // namespace Scenes
