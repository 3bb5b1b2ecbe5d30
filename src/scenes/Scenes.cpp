#include "scenes/Scenes.h"

#include "runtime/core/SceneManager.h"
#include "scenes/EmptyScene.h"

namespace Scenes {

void RegisterAll() { runtime::SceneManager::Register("Empty", BuildEmpty); }

}  // namespace Scenes
