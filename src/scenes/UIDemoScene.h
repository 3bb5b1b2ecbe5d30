#pragma once
#include "runtime/core/Scene.h"

namespace Scenes {

/// "UIDemo": a match overlay (health bars, win counts, frame rate) over a world-space settings
/// panel with sliders, a toggle, a button and a linked text, for screenshots and for trying the
/// interface toolkit with the mouse.
void BuildUIDemo(runtime::Scene& scene);

}  // namespace Scenes
