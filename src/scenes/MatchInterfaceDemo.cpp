#include "scenes/MatchInterfaceDemo.h"

#include "game/match/GameUI.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/core/Object.h"
#include "scenes/GameScene.h"

namespace Scenes {

namespace {

using Assets::Scripts::GameUI;

/// Fails the left fighter as soon as the round is up.
class OpeningFall : public runtime::Component {
protected:
    void OnEnable() override {
        _onReady = GameUI::OnGameReady.Add([](GameUI* game) { game->LeftWrestler->Locomotion->Fail(); });
    }
    void OnDisable() override { GameUI::OnGameReady.Remove(_onReady); }

private:
    runtime::EventHandle _onReady = 0;
};

}  // namespace

void BuildMatchEndDemo(runtime::Scene& scene) {
    BuildGame(scene, {});
    scene.CreateObject("OpeningFall").AddComponent<OpeningFall>();
}

}  // namespace Scenes
