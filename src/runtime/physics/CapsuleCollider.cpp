/*
 * Converts the full length into the cylinder length Bullet's capsules expect, which leaves out the
 * caps, and picks the Bullet class by axis. Each setter ends in ShapeChanged so that a live shape
 * is rebuilt.
 */
#include "runtime/physics/CapsuleCollider.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>

namespace runtime::physics {

void CapsuleCollider::SetRadius(float metres) {
    _radius = std::abs(metres);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float metres) {
    _height = std::abs(metres);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    _direction = std::clamp(axis, 0, 2);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape() const {
    // Height 2 with Radius 0.5 leaves a 1 m cylinder; a Height below twice the radius leaves 0,
    // which makes a sphere.
    const float cylinder = std::max(0.0f, _height - 2 * _radius);
    switch (_direction) {
        case 0: return std::make_unique<btCapsuleShapeX>(_radius, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(_radius, cylinder);
        default: return std::make_unique<btCapsuleShape>(_radius, cylinder);
    }
}

float CapsuleCollider::Volume() const {
    const float cylinder = std::max(0.0f, _height - 2 * _radius);
    return 3.14159265f * _radius * _radius * (cylinder + 4.0f / 3.0f * _radius);
}

}  // namespace runtime::physics
