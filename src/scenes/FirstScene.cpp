#include "scenes/FirstScene.h"

#include "game/frame/SceneData.h"
#include "game/match/loading.h"
#include "runtime/core/Object.h"
#include "scenes/EffectsBuilder.h"
#include "scenes/MenuKit.h"

namespace Scenes {

void BuildFirst(runtime::Scene& scene) {
    EnsureAudioManager(scene);
    MenuKit::BackdropCamera(scene);
    scene.CreateObject("Loading").AddComponent<Assets::Scripts::loading>();
    scene.CreateObject("SceneData").AddComponent<Ragdolls::Engine::SceneManagement::SceneData>().Check();
}

}  // namespace Scenes
