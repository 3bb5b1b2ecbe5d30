#pragma once
// The game's networking manager: one persistent object for the whole run, so that the player
// objects and discovery outlive every scene.
namespace runtime {
class Scene;
}
namespace runtime::net {
class NetworkManager;
}

namespace Assets::Scripts {

/// The live manager, or a new "NetworkManager" object made in `scene` (the one being built, so it
/// wakes with it) and kept across scenes; either way with a discovery component, a HostWatch, a
/// single remote player, and a player template that gives each connection's player a NetworkPlayer.
runtime::net::NetworkManager& EnsureNetworkManager(runtime::Scene& scene);

}  // namespace Assets::Scripts
