/*
 * Builds a Bullet box from full edge lengths, halved because btBoxShape takes half extents; a
 * negative edge length is stored as its absolute value.
 */
#include "runtime/physics/BoxCollider.h"

#include "runtime/physics/BulletMath.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

namespace runtime::physics {

void BoxCollider::SetSize(Vector3 metres) {
    _size = glm::abs(metres);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape() const {
    return std::make_unique<btBoxShape>(ToBullet(_size * 0.5f));
}

float BoxCollider::Volume() const { return _size.x * _size.y * _size.z; }

}  // namespace runtime::physics
