#pragma once
// A client holds every value it takes from the host to what the game itself makes of them, so
// that nothing a host sends can make the client's frame or memory run away: the loops, casts and
// physics they feed stay within what a real match reaches. Non-finite values are refused before.
#include "runtime/core/Math.h"

#include <algorithm>

namespace Assets::Scripts::HostBounds {

constexpr float MaxHealth = 100;
/// m: beyond anything in the arena, for a body part's local position or a splash's point.
constexpr float MaxDistance = 100;
/// A splash this strong fills its template at any blood setting.
constexpr float MaxSplashMagnitude = 1e5f;
/// A source's volume stops at 1 whatever the multiplier; the game's pitches lie in 0.9 to 1.
constexpr float MaxVolumeMultiplier = 10;
constexpr float MinPitchMultiplier = 0.5f, MaxPitchMultiplier = 2;

inline runtime::Vector3 Bounded(runtime::Vector3 v) { return glm::clamp(v, -MaxDistance, MaxDistance); }

/// A unit rotation, or the identity for one that has no direction left once held to unit size.
inline runtime::Quaternion Bounded(runtime::Quaternion q) {
    q = runtime::Quaternion(std::clamp(q.w, -1.0f, 1.0f), std::clamp(q.x, -1.0f, 1.0f), std::clamp(q.y, -1.0f, 1.0f),
                            std::clamp(q.z, -1.0f, 1.0f));
    const float length = glm::length(q);
    return length > 1e-6f ? q / length : runtime::Quaternion(1, 0, 0, 0);
}

}  // namespace Assets::Scripts::HostBounds
