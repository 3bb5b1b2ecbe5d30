#include "scenes/Scenes.h"

#include "runtime/core/SceneManager.h"
#include "scenes/EmptyScene.h"
#include "scenes/FirstScene.h"
#include "scenes/GameScene.h"
#include "scenes/GdprScene.h"
#include "scenes/InitSceneScene.h"
#include "scenes/MenuScene.h"
#include "scenes/RenderDemoScene.h"
#include "scenes/SandboxScene.h"
#include "scenes/UIDemoScene.h"

namespace Scenes {

void RegisterAll(const GameLaunch& launch) {
    runtime::SceneManager::Register(First, BuildFirst);
    runtime::SceneManager::Register("GDPR", BuildGdpr);
    runtime::SceneManager::Register("InitScene", BuildInitScene);
    runtime::SceneManager::Register("Menu", BuildMenu);
    runtime::SceneManager::Register("Empty", BuildEmpty);
    runtime::SceneManager::Register("sandbox", BuildSandbox);
    runtime::SceneManager::Register("RenderDemo", BuildRenderDemo);
    runtime::SceneManager::Register("UIDemo", BuildUIDemo);
    runtime::SceneManager::Register("Game", [launch](runtime::Scene& scene) { BuildGame(scene, launch); });
}

}  // namespace Scenes
