#pragma once
// Advertising in a scene: the GameAds component with the game's own advert and the backup
// consent dialog. The menu carries it so that its timers also count there.
#include "runtime/core/Scene.h"

namespace Scenes {

void BuildAds(runtime::Scene& scene);

}  // namespace Scenes
