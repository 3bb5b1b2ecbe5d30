#pragma once
#include "runtime/core/Scene.h"
#include "scenes/GameScene.h"

namespace Scenes {

/// "BloodDemo": the match scene, where one fighter loses a forearm and the other is splashed,
/// frozen a few seconds in: a fixed picture of the blood for screenshots.
void BuildBloodDemo(runtime::Scene& scene, const GameLaunch& launch);

}  // namespace Scenes
