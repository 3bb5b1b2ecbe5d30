#include "scenes/FirstScene.h"

#include "game/match/loading.h"
#include "game/multiplayer/NetworkSetup.h"
#include "runtime/core/Object.h"
#include "scenes/EffectsBuilder.h"
#include "scenes/MenuKit.h"

namespace Scenes {

// No bootstrap here: the scene is left in its first frame, and a bootstrap still running when
// the next scene starts its own would bring that scene up twice.
void BuildFirst(runtime::Scene& scene) {
    EnsureAudioManager(scene);
    Assets::Scripts::EnsureNetworkManager(scene);  // persistent: the local-network menu and match use it
    MenuKit::BackdropCamera(scene);
    scene.CreateObject("Loading").AddComponent<Assets::Scripts::loading>();
}

}  // namespace Scenes
