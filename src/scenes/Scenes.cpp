#include "scenes/Scenes.h"

#include "runtime/core/SceneManager.h"
#include "scenes/EmptyScene.h"
#include "scenes/RenderDemoScene.h"
#include "scenes/UIDemoScene.h"

namespace Scenes {

void RegisterAll() {
    runtime::SceneManager::Register("Empty", BuildEmpty);
    runtime::SceneManager::Register("RenderDemo", BuildRenderDemo);
    runtime::SceneManager::Register("UIDemo", BuildUIDemo);
}

}  // namespace Scenes
