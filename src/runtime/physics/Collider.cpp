#include "runtime/physics/Collider.h"

#include "runtime/core/Object.h"
#include "runtime/physics/BulletMath.h"
#include "runtime/physics/CollisionOwner.h"
#include "runtime/physics/RigidBody.h"
#include "runtime/physics/World.h"

#include <btBulletDynamicsCommon.h>

namespace runtime::physics {

struct Collider::StaticObject {
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;
};

Collider::Collider() : _id(World::Instance().NextObjectId()) {}

Collider::~Collider() { RemoveStatic(); }

void Collider::SetCenter(Vector3 metres) {
    _center = metres;
    ShapeChanged();
}

void Collider::SetFriction(float coefficient) {
    _friction = coefficient;
    if (_static) _static->object.setFriction(coefficient);
    if (RigidBody* body = AttachedRigidbody()) body->RefreshShape();
}

void Collider::SetBounciness(float restitution) {
    _bounciness = restitution;
    if (_static) _static->object.setRestitution(restitution);
    if (RigidBody* body = AttachedRigidbody()) body->RefreshShape();
}

RigidBody* Collider::AttachedRigidbody() const { return GetObject().GetComponentInParent<RigidBody>(); }

void Collider::OnEnable() {
    if (RigidBody* body = AttachedRigidbody())
        body->RefreshShape();
    else
        AddStatic();
}

void Collider::OnDisable() {
    RemoveStatic();
    if (RigidBody* body = AttachedRigidbody()) body->RefreshShape();
}

void Collider::ShapeChanged() {
    if (!IsActiveAndEnabled()) return;
    if (RigidBody* body = AttachedRigidbody()) {
        body->RefreshShape();
    } else {
        RemoveStatic();
        AddStatic();
    }
}

void Collider::AddStatic() {
    if (_static || !World::Exists()) return;
    _static = std::make_unique<StaticObject>();
    _static->shape = CreateShape();
    btCollisionObject& object = _static->object;
    object.setCollisionShape(_static->shape.get());
    const Transform& t = GetTransform();
    object.setWorldTransform(ToBullet(t.Position() + t.Rotation() * _center, t.Rotation()));
    object.setFriction(_friction);
    object.setRestitution(_bounciness);
    object.setUserPointer(this);
    object.setUserIndex(static_cast<int>(_id));
    object.setUserIndex2(static_cast<int>(CollisionOwner::StaticCollider));
    World::Instance().Bullet().addCollisionObject(&object, btBroadphaseProxy::StaticFilter,
                                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
}

void Collider::RemoveStatic() {
    if (!_static) return;
    if (World::Exists()) World::Instance().Bullet().removeCollisionObject(&_static->object);
    _static.reset();
}

}  // namespace runtime::physics
