/*
 * Keeps the radius non-negative and announces changes to it; the Bullet shape and the volume both
 * derive from it.
 */
#include "runtime/physics/SphereCollider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <cmath>

namespace runtime::physics {

void SphereCollider::SetRadius(float metres) {
    _radius = std::abs(metres);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape() const {
    return std::make_unique<btSphereShape>(_radius);
}

// 4.18879 is 4π/3, so the default 0.5 m radius gives about 0.524 m³.
float SphereCollider::Volume() const { return 4.18879f * _radius * _radius * _radius; }

}  // namespace runtime::physics
