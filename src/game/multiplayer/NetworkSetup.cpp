#include "game/multiplayer/NetworkSetup.h"

#include "game/multiplayer/NetworkPlayer.h"
#include "runtime/core/Object.h"
#include "runtime/net/NetworkDiscovery.h"
#include "runtime/net/NetworkManager.h"

namespace Assets::Scripts {

runtime::net::NetworkManager& EnsureNetworkManager() {
    auto* manager = runtime::net::NetworkManager::Instance();
    if (!manager) {
        runtime::Object& object = runtime::Object::Create("NetworkManager");
        runtime::Object::DontDestroyOnLoad(object);
        manager = &object.AddComponent<runtime::net::NetworkManager>();
    }
    // A manager made elsewhere gets the game's pieces too.
    if (!manager->GetComponent<runtime::net::NetworkDiscovery>())
        manager->GetObject().AddComponent<runtime::net::NetworkDiscovery>();
    manager->PlayerTemplate = [](runtime::Object& player) { player.AddComponent<NetworkPlayer>(); };
    return *manager;
}

}  // namespace Assets::Scripts
