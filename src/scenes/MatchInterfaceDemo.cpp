#include "scenes/MatchInterfaceDemo.h"

#include "game/match/GameUI.h"
#include "game/platform/GameAds.h"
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

/// Counts a long stretch of play as the round starts, so its end brings an advert.
class LongPlay : public runtime::Component {
protected:
    void OnEnable() override {
        _onReady = GameUI::OnGameReady.Add([](GameUI*) { Assets::Scripts::GameAds::TimeSinceLastAd = 600; });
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

void BuildAdvertDemo(runtime::Scene& scene) {
    BuildMatchEndDemo(scene);
    scene.CreateObject("LongPlay").AddComponent<LongPlay>();
}

}  // namespace Scenes
