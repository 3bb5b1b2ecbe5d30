/*
 * Returns the live network manager when there is one; otherwise it creates an object holding a
 * manager, its discovery and the component that keeps it across scenes.
 */
#include "scenes/NetworkBuilder.h"

#include "game/match/KeepAcrossScenes.h"
#include "runtime/core/Object.h"
#include "runtime/net/NetworkDiscovery.h"
#include "runtime/net/NetworkManager.h"

namespace Scenes {

runtime::net::NetworkManager& EnsureNetworkManager(runtime::Scene& scene) {
    // Checked first, so a second scene reuses the manager instead of adding another.
    if (auto* live = runtime::net::NetworkManager::Instance()) return *live;
    runtime::Object& holder = scene.CreateObject("NetworkManager");
    auto& manager = holder.AddComponent<runtime::net::NetworkManager>();
    holder.AddComponent<runtime::net::NetworkDiscovery>();
    holder.AddComponent<Assets::Scripts::KeepAcrossScenes>();
    return manager;
}

}  // namespace Scenes
