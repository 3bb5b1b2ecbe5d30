#pragma once
// "sandbox": a ground plane and one wrestler ragdoll dropped from 1 m, held by its pose
// controller. A sample of the ragdoll framework and a check of its stability.
#include "runtime/core/Scene.h"

#include <string>

namespace Scenes {

void BuildSandbox(runtime::Scene& scene);

/// One JSON line on the sandbox's ragdoll: hip height above the ground and the largest joint
/// separation, both in metres. Throws when the scene holds no ragdoll.
std::string SandboxReport();

}  // namespace Scenes
