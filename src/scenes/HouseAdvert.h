#pragma once
// The game's own full-screen advert for network play: a countdown in the top corner, then a
// close button in its place.
#include "runtime/core/Scene.h"

namespace Scenes {

/// The advert panel, inactive, on its own screen canvas above the match interface.
runtime::Object& BuildHouseAdvert(runtime::Scene& scene);

}  // namespace Scenes
