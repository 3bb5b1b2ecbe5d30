#include "scenes/MatchInterfaceDemo.h"

#include "game/match/GameUI.h"
#include "game/platform/GameAds.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/core/Object.h"
#include "scenes/GameScene.h"

#include <functional>

namespace Scenes {

namespace {

using Assets::Scripts::FallCause;
using Assets::Scripts::GameUI;

/// Does `Action` to the match controller `Delay` seconds of real time after the round is up.
class AtRoundStart : public runtime::Component {
public:
    std::function<void(GameUI& game)> Action;
    float Delay = 0;  ///< s

protected:
    void OnEnable() override {
        _onReady = GameUI::OnGameReady.Add([this](GameUI* game) { StartRoutine(Run(game)); });
    }
    void OnDisable() override { GameUI::OnGameReady.Remove(_onReady); }

private:
    runtime::EventHandle _onReady = 0;

    runtime::Routine Run(runtime::Ref<GameUI> game) {
        if (Delay > 0) co_await runtime::WaitForSecondsRealtime{Delay};
        if (game) Action(*game);
    }
};

void BuildDemo(runtime::Scene& scene, float delay, std::function<void(GameUI& game)> action) {
    BuildGame(scene, {});
    auto& demo = scene.CreateObject("AtRoundStart").AddComponent<AtRoundStart>();
    demo.Action = std::move(action);
    demo.Delay = delay;
}

}  // namespace

void BuildMatchEndDemo(runtime::Scene& scene) {
    BuildDemo(scene, 0, [](GameUI& game) { game.LeftWrestler->Locomotion->Fail(FallCause::Boundary); });
}

void BuildMatchSettingsDemo(runtime::Scene& scene) {
    // Paused once the fighters have settled into their stance and the loading is over.
    BuildDemo(scene, 1, [](GameUI& game) {
        game.Pause();
        game.Settings();
    });
}

void BuildAdvertDemo(runtime::Scene& scene) {
    // A long stretch of play counted as the round starts, so its end brings an advert.
    BuildDemo(scene, 0, [](GameUI& game) {
        Assets::Scripts::GameAds::TimeSinceLastAd = 600;
        game.LeftWrestler->Locomotion->Fail(FallCause::Boundary);
    });
}

}  // namespace Scenes
