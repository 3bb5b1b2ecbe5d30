#include "scenes/Scenes.h"

#include "runtime/core/SceneManager.h"
#include "scenes/EmptyScene.h"
#include "scenes/SandboxScene.h"

namespace Scenes {

void RegisterAll() {
    runtime::SceneManager::Register("Empty", BuildEmpty);
    runtime::SceneManager::Register("sandbox", BuildSandbox);
}

}  // namespace Scenes
