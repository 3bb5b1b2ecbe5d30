/*
 * Forwards the static physics calls to the World singleton and runs ray queries on its Bullet
 * world. A ray is filtered by layer twice: needsCollision rejects whole objects early, then
 * addSingleResult checks the one collider that was struck. Raycast turns the closest surviving hit
 * into world units.
 */
#include "runtime/physics/Physics.h"

#include "runtime/core/Object.h"
#include "runtime/physics/BulletMath.h"
#include "runtime/physics/CollisionOwner.h"
#include "runtime/physics/LayerRules.h"
#include "runtime/physics/World.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace runtime::physics {

namespace {

// Rays longer than this are cut to it, m.
constexpr float kLongestRay = 1e5f;

// A null collider is in no mask. Mask 5 (binary 101) accepts layers 0 and 2.
bool InMask(const Collider* c, int layerMask) { return c && ((layerMask >> c->GetObject().Layer()) & 1); }

// The closest hit whose collider's layer is in the mask.
struct MaskedClosestRay : btCollisionWorld::ClosestRayResultCallback {
    MaskedClosestRay(const btVector3& from, const btVector3& to, int mask) : ClosestRayResultCallback(from, to), layerMask(mask) {}

    // A body passes if any of its colliders is in the mask, so a hit on one of its other colliders
    // can still arrive and has to be rejected in addSingleResult.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (const Collider* c = StaticColliderOf(object)) return InMask(c, layerMask);
        if (const RigidBody* body = BodyOf(object))
            return std::any_of(body->Colliders().begin(), body->Colliders().end(),
                               [&](const Collider* c) { return InMask(c, layerMask); });
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // For a compound shape Bullet reports the child's index in this field; a hit without shape
        // info is passed on as -1.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderOf(result.m_collisionObject, child);
        // Returning the unchanged fraction keeps the ray at its present length, so a masked-out
        // collider does not hide what lies behind it.
        if (!InMask(c, layerMask)) return m_closestHitFraction;
        collider = c;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    int layerMask;
    Collider* collider = nullptr;
};

}  // namespace

Vector3 Physics::Gravity() { return World::Instance().Gravity(); }

void Physics::SetGravity(Vector3 metresPerSecondSquared) { World::Instance().SetGravity(metresPerSecondSquared); }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { World::Instance().Rules().IgnoreLayers(a, b, ignore); }

bool Physics::GetIgnoreLayerCollision(int a, int b) { return World::Instance().Rules().LayersIgnored(a, b); }

void Physics::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
    World::Instance().Rules().IgnorePair(a.Id(), b.Id(), ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    return World::Instance().Rules().PairIgnored(a.Id(), b.Id());
}

std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
    const float length = glm::length(direction);
    // A near-zero direction cannot be normalised, and the negated comparison also turns away a NaN
    // distance.
    if (length < 1e-9f || !(maxDistance > 0)) return std::nullopt;
    // The default distance is infinite, which would give the ray an infinite end point.
    const float distance = std::min(maxDistance, kLongestRay);
    const btVector3 from = ToBullet(origin), to = ToBullet(origin + direction / length * distance);
    MaskedClosestRay ray(from, to, layerMask);
    World::Instance().Bullet().rayTest(from, to, ray);
    if (!ray.hasHit() || !ray.collider) return std::nullopt;
    RaycastHit hit;
    hit.point = FromBullet(ray.m_hitPointWorld);
    hit.normal = glm::normalize(FromBullet(ray.m_hitNormalWorld));
    // The fraction runs from 0 to 1 along the cut ray: 0.25 of 40 m is 10 m.
    hit.distance = ray.m_closestHitFraction * distance;
    hit.collider = ray.collider;
    hit.rigidbody = BodyOf(ray.m_collisionObject);
    return hit;
}

}  // namespace runtime::physics
