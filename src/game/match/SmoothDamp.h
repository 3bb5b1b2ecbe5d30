#pragma once
// Critically damped approach of a target, frame-rate independent: the camera's glide.
#include "runtime/core/Math.h"

namespace Assets::Scripts {

/// Moves `current` toward `target`; `velocity` (m/s) carries over between calls.
/// `smoothTime` is roughly the time to reach the target (s), `deltaTime` the step (s).
runtime::Vector3 SmoothDamp(runtime::Vector3 current, runtime::Vector3 target, runtime::Vector3& velocity,
                            float smoothTime, float deltaTime);

}  // namespace Assets::Scripts
