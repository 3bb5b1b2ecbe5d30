/*
 * Builds a scene with a single object in it, one that carries SceneData.
 */
#include "scenes/EmptyScene.h"

#include "game/frame/SceneData.h"
#include "runtime/core/Object.h"

namespace Scenes {

void BuildEmpty(runtime::Scene& scene) {
    scene.CreateObject("SceneData").AddComponent<Ragdolls::Engine::SceneManagement::SceneData>();
}

}  // namespace Scenes
