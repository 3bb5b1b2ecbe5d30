#include "game/multiplayer/NetworkSetup.h"

#include "game/match/KeepAcrossScenes.h"
#include "game/multiplayer/HostWatch.h"
#include "game/multiplayer/NetworkPlayer.h"
#include "runtime/core/Object.h"
#include "runtime/core/Scene.h"
#include "runtime/net/NetworkDiscovery.h"
#include "runtime/net/NetworkManager.h"

namespace Assets::Scripts {

runtime::net::NetworkManager& EnsureNetworkManager(runtime::Scene& scene) {
    auto* manager = runtime::net::NetworkManager::Instance();
    if (!manager) {
        runtime::Object& object = scene.CreateObject("NetworkManager");
        object.AddComponent<KeepAcrossScenes>();
        manager = &object.AddComponent<runtime::net::NetworkManager>();
    }
    // A manager made elsewhere gets the game's pieces too.
    if (!manager->GetComponent<runtime::net::NetworkDiscovery>())
        manager->GetObject().AddComponent<runtime::net::NetworkDiscovery>();
    if (!manager->GetComponent<HostWatch>()) manager->GetObject().AddComponent<HostWatch>();
    // A match is two players: the host and one who joined; a third is turned away.
    manager->Settings.MaxConnections = 1;
    manager->PlayerTemplate = [](runtime::Object& player) { player.AddComponent<NetworkPlayer>(); };
    return *manager;
}

}  // namespace Assets::Scripts
