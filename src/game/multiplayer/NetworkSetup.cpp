#include "game/multiplayer/NetworkSetup.h"

#include "game/multiplayer/NetworkPlayer.h"
#include "runtime/core/Object.h"
#include "runtime/net/NetworkDiscovery.h"
#include "runtime/net/NetworkManager.h"

namespace Assets::Scripts {

runtime::net::NetworkManager& EnsureNetworkManager() {
    if (auto* live = runtime::net::NetworkManager::Instance()) return *live;
    runtime::Object& object = runtime::Object::Create("NetworkManager");
    runtime::Object::DontDestroyOnLoad(object);
    auto& manager = object.AddComponent<runtime::net::NetworkManager>();
    object.AddComponent<runtime::net::NetworkDiscovery>();
    manager.PlayerTemplate = [](runtime::Object& player) { player.AddComponent<NetworkPlayer>(); };
    return manager;
}

}  // namespace Assets::Scripts
