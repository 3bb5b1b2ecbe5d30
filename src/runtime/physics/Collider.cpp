/*
 * Keeps an enabled collider in one of two roles: part of the nearest enabled RigidBody at or above
 * it, which is told of changes through RefreshShape, or a static object of its own in the Bullet
 * world. AddStatic and RemoveStatic register and unregister that object with both Bullet and
 * World. FollowTransform and PlaceStatic use _static unchecked, so they may run only while it
 * exists.
 */
#include "runtime/physics/Collider.h"

#include "runtime/core/Object.h"
#include "runtime/physics/BulletMath.h"
#include "runtime/physics/CollisionOwner.h"
#include "runtime/physics/LayerRules.h"
#include "runtime/physics/RigidBody.h"
#include "runtime/physics/World.h"

#include <btBulletDynamicsCommon.h>

namespace runtime::physics {

// Members are destroyed in reverse order, so the collision object goes before the shape it points
// to.
struct Collider::StaticObject {
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;
    Vector3 placedPosition;  // the object's pose the static geometry was placed at
    Quaternion placedRotation;
};

Collider::Collider() : _id(World::Instance().NextObjectId()) {}

// The world may already be gone at shutdown, and the Exists check keeps Instance from being called
// then.
Collider::~Collider() {
    RemoveStatic();
    if (World::Exists()) World::Instance().Rules().ForgetCollider(_id);
}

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

RigidBody* Collider::AttachedRigidbody() const {
    if (!CanBeDynamic()) return nullptr;
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (RigidBody* body = t->GetObject().GetComponent<RigidBody>(); body && body->Enabled()) return body;
    return nullptr;
}

void Collider::OnEnable() {
    if (RigidBody* body = AttachedRigidbody())
        body->RefreshShape();
    else
        AddStatic();
}

// RemoveStatic does nothing without a static object, so it runs whichever role the collider had.
void Collider::OnDisable() {
    RemoveStatic();
    if (RigidBody* body = AttachedRigidbody()) body->RefreshShape();
}

void Collider::ShapeChanged() {
    // An inactive collider needs no rebuild, because OnEnable builds from the current values.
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
    PlaceStatic();
    object.setFriction(_friction);
    object.setRestitution(_bounciness);
    // BodyOf and StaticColliderOf choose the cast for this pointer by the tag in user index 2, so
    // the two must be set together.
    object.setUserPointer(this);
    object.setUserIndex(static_cast<int>(_id));
    object.setUserIndex2(static_cast<int>(CollisionOwner::StaticCollider));
    // The mask leaves out the static group, so static colliders are not paired with one another.
    World::Instance().Bullet().addCollisionObject(&object, btBroadphaseProxy::StaticFilter,
                                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    World::Instance().Add(*this);
}

void Collider::PlaceStatic() {
    const Transform& t = GetTransform();
    _static->placedPosition = t.Position();
    _static->placedRotation = t.Rotation();
    _static->object.setWorldTransform(
        ToBullet(_static->placedPosition + _static->placedRotation * _center, _static->placedRotation));
}

void Collider::FollowTransform() {
    const Transform& t = GetTransform();
    const Vector3 moved = t.Position() - _static->placedPosition;
    // The absolute value is needed because q and -q are the same rotation. Moves under a
    // micrometre are skipped, and since the placed pose stays unchanged, slow drift still adds up
    // until it passes the threshold.
    if (glm::dot(moved, moved) < 1e-12f && std::abs(glm::dot(t.Rotation(), _static->placedRotation)) > 1 - 1e-7f) return;
    PlaceStatic();
    World::Instance().Bullet().updateSingleAabb(&_static->object);
}

void Collider::RemoveStatic() {
    if (!_static) return;
    if (World::Exists()) {
        // Bullet keeps a raw pointer to the object, so it must be removed there before the reset
        // below frees it.
        World::Instance().Bullet().removeCollisionObject(&_static->object);
        World::Instance().Remove(*this);
    }
    _static.reset();
}

}  // namespace runtime::physics
