#include "game/match/ReplayOpener.h"

#include "game/match/GameUI.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayManager.h"
#include "runtime/core/Log.h"
#include "runtime/core/Object.h"

#include <stdexcept>
#include <utility>

namespace Assets::Scripts {

namespace {

// A file is watched, not fought: the round counts as over, so that the falls it shows decide
// nothing, and the replay screen opens as from an end screen, with the way back to its menu.
void WatchOnReplayScreen(GameUI& game) {
    GameUI::RoundEnded = true;
    for (const runtime::Ref<runtime::Object>& controls : {game.TwoPlayerControls, game.SinglePlayerControls})
        if (controls) controls->SetActive(false);
    game.Replay(true);
}

}  // namespace

ReplayOpener& ReplayOpener::Create(Replay replay, RefusedDelegate onRefused) {
    runtime::Object& object = runtime::Object::Create("ReplayOpener");
    runtime::Object::DontDestroyOnLoad(object);
    auto& opener = object.AddComponent<ReplayOpener>();
    opener._replay = std::move(replay);
    opener._onRefused = std::move(onRefused);
    return opener;
}

void ReplayOpener::Show(Replay replay) {
    if (!ReplayManager::Instance || !GameUI::Instance) throw std::logic_error("the match scene is not up");
    ReplayManager::Instance->OpenReplay(std::move(replay));
    WatchOnReplayScreen(*GameUI::Instance);
}

void ReplayOpener::Update() {
    // The match controller starts after the replay manager is up; both are needed.
    if (!ReplayManager::Instance || !GameUI::Instance) return;
    try {
        Show(std::move(_replay));
    } catch (const ReplayFileError& e) {
        runtime::Log::Error("replay", "cannot show the replay: {}", e.what());
        if (_onRefused) _onRefused(e.what());
    }
    runtime::Object::Destroy(&GetObject());
}

}  // namespace Assets::Scripts
