#pragma once
// The game's networking manager: one persistent object for the whole run, so that the player
// objects and discovery outlive every scene.
namespace runtime::net {
class NetworkManager;
}

namespace Assets::Scripts {

/// The "NetworkManager" object, made on first use (kept across scene loads): the manager, its
/// discovery, and a player template that gives each connection's player a NetworkPlayer.
runtime::net::NetworkManager& EnsureNetworkManager();

}  // namespace Assets::Scripts
