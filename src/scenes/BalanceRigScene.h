#pragma once
#include "runtime/core/Scene.h"

namespace Scenes {

/// "balance-rig": one ragdoll on a floor, driven by the balance rig, with a help panel.
void BuildBalanceRig(runtime::Scene& scene);

}  // namespace Scenes
