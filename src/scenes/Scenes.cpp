#include "scenes/Scenes.h"

#include "runtime/core/SceneManager.h"
#include "scenes/BalanceRigScene.h"
#include "scenes/BloodDemoScene.h"
#include "scenes/EmptyScene.h"
#include "scenes/FirstScene.h"
#include "scenes/GameScene.h"
#include "scenes/GdprScene.h"
#include "scenes/InitSceneScene.h"
#include "scenes/MatchInterfaceDemo.h"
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
    runtime::SceneManager::Register("MatchEndDemo", BuildMatchEndDemo);
    runtime::SceneManager::Register("MatchSettingsDemo", BuildMatchSettingsDemo);
    runtime::SceneManager::Register("AdvertDemo", BuildAdvertDemo);
    // Each load of "Game" is a round; seeded runs nudge every round's start differently.
    runtime::SceneManager::Register("Game", [launch, round = 0u](runtime::Scene& scene) mutable {
        GameLaunch thisRound = launch;
        if (launch.Seed != 0) thisRound.Seed = launch.Seed + round++;
        BuildGame(scene, thisRound);
    });
    runtime::SceneManager::Register("BloodDemo", [launch](runtime::Scene& scene) { BuildBloodDemo(scene, launch); });
    runtime::SceneManager::Register("balance-rig", BuildBalanceRig);
}

}  // namespace Scenes
