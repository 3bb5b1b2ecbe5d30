/*
 * Keeps one table of scene names and ways to build them, from which both the registration and the
 * list of names are read, so the two stay in step. Each entry turns the launch options into a
 * builder; the plain ones ignore the options, while "Game" and "BloodDemo" keep a copy for when
 * they are loaded.
 */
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

#include <array>

namespace Scenes {

namespace {

using Builder = runtime::SceneManager::Builder;

// Make is a bare function pointer, so a lambda in the table cannot capture; the launch options
// reach it as an argument.
struct Entry {
    const char* Name;
    Builder (*Make)(const GameLaunch& launch);
};

// Taking the scene function as a template argument gives each one its own function that fits Make
// without a capture.
template <void (*Build)(runtime::Scene&)> Builder Plain(const GameLaunch&) { return Build; }

// In build-index order.
constexpr std::array Table = {
    Entry{First, Plain<BuildFirst>},
    Entry{"GDPR", Plain<BuildGdpr>},
    Entry{"InitScene", Plain<BuildInitScene>},
    Entry{"Menu", Plain<BuildMenu>},
    Entry{"Empty", Plain<BuildEmpty>},
    Entry{"sandbox", Plain<BuildSandbox>},
    Entry{"RenderDemo", Plain<BuildRenderDemo>},
    Entry{"UIDemo", Plain<BuildUIDemo>},
    Entry{"MatchEndDemo", Plain<BuildMatchEndDemo>},
    Entry{"MatchSettingsDemo", Plain<BuildMatchSettingsDemo>},
    Entry{"AdvertDemo", Plain<BuildAdvertDemo>},
    // Each load of "Game" is a round; seeded runs nudge every round's start differently.
    Entry{"Game",
          [](const GameLaunch& launch) -> Builder {
              return [launch, round = 0u](runtime::Scene& scene) mutable {
                  GameLaunch thisRound = launch;
                  // A launch seed of 5 gives the rounds 5, 6, 7 and so on, while 0 is passed on
                  // unchanged. The counter lives in the builder, hence the mutable lambda.
                  if (launch.Seed != 0) thisRound.Seed = launch.Seed + round++;
                  BuildGame(scene, thisRound);
              };
          }},
    Entry{"BloodDemo",
          [](const GameLaunch& launch) -> Builder { return [launch](runtime::Scene& scene) { BuildBloodDemo(scene, launch); }; }},
    Entry{"balance-rig", Plain<BuildBalanceRig>},
};

}  // namespace

void RegisterAll(const GameLaunch& launch) {
    for (const Entry& entry : Table) runtime::SceneManager::Register(entry.Name, entry.Make(launch));
}

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const Entry& entry : Table) names.emplace_back(entry.Name);
    return names;
}

}  // namespace Scenes
