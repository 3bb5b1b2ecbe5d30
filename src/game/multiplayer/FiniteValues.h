#pragma once
// Checks on values from the network before they reach physics or effects.
#include "runtime/core/Math.h"

#include <cmath>

namespace Assets::Scripts {

inline bool Finite(runtime::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool Finite(runtime::Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace Assets::Scripts
