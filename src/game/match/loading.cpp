/*
 * Picks the next scene from the stored consent value and loads it on start; a missing value counts
 * as 0.
 */
#include "game/match/loading.h"

#include "runtime/core/SceneManager.h"
#include "runtime/storage/KeyValueStore.h"

namespace Assets::Scripts {

const char* loading::NextScene() {
    return runtime::KeyValueStore::Instance().GetInt("result_gdpr", 0) != 0 ? "InitScene" : "GDPR";
}

void loading::Start() { runtime::SceneManager::LoadScene(NextScene()); }

}  // namespace Assets::Scripts
