/*
 * Advances a point by one step of a damped spring; the caller keeps the velocity and passes it
 * back on the next step.
 */
#include "game/match/SmoothDamp.h"

#include <algorithm>

namespace Assets::Scripts {

runtime::Vector3 SmoothDamp(runtime::Vector3 current, runtime::Vector3 target, runtime::Vector3& velocity,
                            float smoothTime, float deltaTime) {
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * deltaTime;
    // A Padé approximation of exp(-x), close enough for any frame length.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const runtime::Vector3 change = current - target;
    const runtime::Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    runtime::Vector3 result = target + (change + temp) * decay;
    // No overshoot past the target.
    if (glm::dot(target - current, result - target) > 0) {
        // The dot product is positive once the step has passed the target: going from 0 to 10 with
        // a result of 11 gives 10 * 1. Snapping to the target also makes the velocity below zero.
        result = target;
        velocity = (result - target) / std::max(deltaTime, 1e-6f);
    }
    return result;
}

}  // namespace Assets::Scripts
