/*
 * Carries a decoded replay across scene loads on an object of its own, and hands it over in the
 * first Update that finds a ReplayManager.
 */
#include "game/replay/ReplayOpener.h"

#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayManager.h"
#include "runtime/core/Log.h"
#include "runtime/core/Object.h"

#include <utility>

namespace Assets::Scripts {

ReplayOpener& ReplayOpener::Create(Replay replay) {
    runtime::Object& object = runtime::Object::Create("ReplayOpener");
    runtime::Object::DontDestroyOnLoad(object);
    auto& opener = object.AddComponent<ReplayOpener>();
    opener._replay = std::move(replay);
    return opener;
}

void ReplayOpener::Update() {
    if (!ReplayManager::Instance) return;
    try {
        ReplayManager::Instance->OpenReplay(std::move(_replay));
    } catch (const ReplayFileError& e) {
        runtime::Log::Error("replay", "cannot show the replay: {}", e.what());
    }
    // Reached after a refusal too: the replay has been moved from, so there is no second attempt.
    runtime::Object::Destroy(&GetObject());
}

}  // namespace Assets::Scripts
