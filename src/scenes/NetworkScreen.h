#pragma once
#include "runtime/core/Scene.h"

namespace Assets::Scripts {
class MenuCamera;
}

namespace Scenes {

/// The local-network screen's content inside `panel` (a 1500 × 900 menu panel): the host button,
/// the list of hosts found on the network with its hints, and the discovery that fills it.
void BuildNetworkScreen(runtime::Scene& scene, runtime::Object& panel, Assets::Scripts::MenuCamera& camera);

}  // namespace Scenes
