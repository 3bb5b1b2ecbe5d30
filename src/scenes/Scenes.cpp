#include "scenes/Scenes.h"

#include "runtime/core/SceneManager.h"
#include "scenes/EmptyScene.h"
#include "scenes/SandboxScene.h"
#include "scenes/RenderDemoScene.h"

namespace Scenes {

void RegisterAll() {
    runtime::SceneManager::Register("Empty", BuildEmpty);
    runtime::SceneManager::Register("sandbox", BuildSandbox);
    runtime::SceneManager::Register("RenderDemo", BuildRenderDemo);
}

}  // namespace Scenes
