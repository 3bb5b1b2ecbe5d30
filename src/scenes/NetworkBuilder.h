#pragma once
#include "runtime/core/Scene.h"

namespace runtime::net {
class NetworkManager;
}

namespace Scenes {

/// The network manager with its discovery, kept across scenes, unless one is alive already.
runtime::net::NetworkManager& EnsureNetworkManager(runtime::Scene& scene);

}  // namespace Scenes
