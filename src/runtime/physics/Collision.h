#pragma once
// What a collision-begin notification carries, seen from one of the two objects.
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"

#include <vector>

namespace runtime::physics {

class Collider;
class RigidBody;

struct ContactPoint {
    Vector3 Point{0, 0, 0};   ///< world position, m
    Vector3 Normal{0, 0, 0};  ///< unit, pointing from the other collider toward this one
    float Separation = 0;     ///< m, negative when penetrating
    Ref<Collider> ThisCollider;
    Ref<Collider> OtherCollider;
};

struct Collision {
    Ref<Collider> collider;    ///< the other collider
    Ref<RigidBody> rigidbody;  ///< the other collider's body; empty when it is static
    /// Velocity of the other object relative to this one just before the step, m/s.
    Vector3 RelativeVelocity{0, 0, 0};
    /// Total contact impulse on this object during the step, N·s.
    Vector3 Impulse{0, 0, 0};
    std::vector<ContactPoint> Contacts;
};

/// Implemented by components that want collision-begin notifications on their object.
class ICollisionHandler {
public:
    virtual ~ICollisionHandler() = default;
    virtual void OnCollisionEnter(const Collision& collision) = 0;
};

/// Implemented by components that want to hear that a joint on their object broke.
class IJointBreakHandler {
public:
    virtual ~IJointBreakHandler() = default;
    /// `breakForce`: the broken joint's BreakForce, N.
    virtual void OnJointBreak(float breakForce) = 0;
};

}  // namespace runtime::physics
