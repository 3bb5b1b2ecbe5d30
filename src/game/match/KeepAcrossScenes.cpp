/*
 * Exempts the whole object, not just this component, from scene unloading.
 */
#include "game/match/KeepAcrossScenes.h"

#include "runtime/core/Object.h"

namespace Assets::Scripts {

void KeepAcrossScenes::Start() { runtime::Object::DontDestroyOnLoad(GetObject()); }

}  // namespace Assets::Scripts
