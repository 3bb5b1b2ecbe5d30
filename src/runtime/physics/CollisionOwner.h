#pragma once
// What a Bullet collision object's user pointer points at (stored in its user index 2).
#include "runtime/physics/Collider.h"
#include "runtime/physics/RigidBody.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace runtime::physics {

enum class CollisionOwner { StaticCollider = 1, Body = 2 };

inline RigidBody* BodyOf(const btCollisionObject* object) {
    return object->getUserIndex2() == int(CollisionOwner::Body) ? static_cast<RigidBody*>(object->getUserPointer())
                                                               : nullptr;
}

inline Collider* StaticColliderOf(const btCollisionObject* object) {
    return object->getUserIndex2() == int(CollisionOwner::StaticCollider)
               ? static_cast<Collider*>(object->getUserPointer())
               : nullptr;
}

/// The collider behind child `index` of the object's shape (the object's only one when static).
inline Collider* ColliderOf(const btCollisionObject* object, int index) {
    if (Collider* c = StaticColliderOf(object)) return c;
    const RigidBody* body = BodyOf(object);
    if (!body || body->Colliders().empty()) return nullptr;
    const auto& colliders = body->Colliders();
    return colliders[(index >= 0 && std::size_t(index) < colliders.size()) ? index : 0];
}

}  // namespace runtime::physics
