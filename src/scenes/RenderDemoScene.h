#pragma once
#include "runtime/core/Scene.h"

namespace Scenes {

/// "RenderDemo": the ring under a key light, two figures in team colours, gizmo lines and a few
/// drops, for screenshots and for eyeballing the renderer.
void BuildRenderDemo(runtime::Scene& scene);

}  // namespace Scenes
