#pragma once
#include "runtime/core/Scene.h"

namespace Scenes {

/// The first scene of the build: starts the audio manager that lives for the run, then hands
/// over to the consent scene or the loader.
void BuildFirst(runtime::Scene& scene);

}  // namespace Scenes
