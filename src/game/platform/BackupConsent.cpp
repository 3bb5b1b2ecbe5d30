/*
 * Writes the player's answer to the key-value store, where GameAds reads the first two settings
 * when it is enabled, and then loads the next scene.
 */
#include "game/platform/BackupConsent.h"

#include "runtime/core/SceneManager.h"
#include "runtime/storage/KeyValueStore.h"

namespace Assets::Scripts {

void BackupConsent::Answer(bool accepted) {
    if (_answered) return;
    _answered = true;
    auto& store = runtime::KeyValueStore::Instance();
    store.SetInt("backupConsentUsed", 1);
    store.SetInt("backupAccepted", accepted ? 1 : 0);
    store.SetInt("result_gdpr", 1);
    runtime::SceneManager::LoadScene(NextScene);
}

}  // namespace Assets::Scripts
