#pragma once
// The six planes of a view-projection, for dropping objects that cannot be seen.
#include "runtime/core/Math.h"

#include <array>

namespace runtime::render {

class Frustum {
public:
    explicit Frustum(const Matrix4& viewProjection);
    /// False only when the sphere (world centre, radius m) lies wholly outside.
    bool Intersects(Vector3 centre, float radius) const;

private:
    std::array<Vector4, 6> _planes;
};

}  // namespace runtime::render
