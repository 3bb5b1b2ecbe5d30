#pragma once
// Global physics queries and settings of the live World.
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"

#include <limits>
#include <optional>

namespace runtime::physics {

class Collider;
class RigidBody;

struct RaycastHit {
    Vector3 point{0, 0, 0};   ///< world, m
    Vector3 normal{0, 0, 0};  ///< unit surface normal at the hit
    float distance = 0;       ///< from the ray origin, m
    Ref<Collider> collider;
    Ref<RigidBody> rigidbody; ///< empty for static geometry
};

class Physics {
public:
    static constexpr int AllLayers = ~0;

    /// m/s² ((0, −9.81, 0) by default).
    static Vector3 Gravity();
    static void SetGravity(Vector3 metresPerSecondSquared);

    /// Layers a and b (0..31) stop (or resume) colliding with each other.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    /// The two colliders stop (or resume) colliding with each other. Two bodies of several
    /// colliders keep colliding while any pair of their colliders may.
    static void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);

    /// The nearest hit along the ray against colliders whose object layer is in `layerMask`.
    static std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction,
                                             float maxDistance = std::numeric_limits<float>::infinity(),
                                             int layerMask = AllLayers);
};

}  // namespace runtime::physics
