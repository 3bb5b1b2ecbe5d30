/*
 * Treats an empty environment variable or stored string as absent, so neither can blank the key;
 * the form without arguments only feeds the live sources to the other.
 */
#include "game/platform/AdAppKey.h"

#include "runtime/storage/KeyValueStore.h"

#include <cstdlib>

namespace Assets::Scripts {

std::string AdAppKey(const runtime::KeyValueStore& store, const char* environmentValue) {
    if (environmentValue && *environmentValue) return environmentValue;
    const std::string stored = store.GetString(AdAppKeySetting);
    return stored.empty() ? DefaultAdAppKey : stored;
}

std::string AdAppKey() { return AdAppKey(runtime::KeyValueStore::Instance(), std::getenv(AdAppKeyVariable)); }

}  // namespace Assets::Scripts
