/*
 * Detects which pairs of collision objects started touching and reports each start to both owners.
 * Collect reduces the dispatcher's manifolds to a sorted list of pair keys, compares it with the
 * list from the call before, and has AddDeliveries copy the contact data of new pairs into pending
 * records. Dispatch later hands those records to the handlers, so handlers work from copies and
 * not from live manifolds. Records pile up across Collect calls until Dispatch resets the count.
 */
#include "runtime/physics/ContactReporter.h"

#include "runtime/core/Log.h"
#include "runtime/physics/BulletMath.h"
#include "runtime/physics/CollisionOwner.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace runtime::physics {

namespace {

// A manifold point counts as touching within this gap (Bullet keeps points up to 2 cm apart), m.
constexpr btScalar kTouchingGap = 0.005f;

// One point within the gap is enough; a manifold without points does not touch.
bool Touching(const btPersistentManifold& m) {
    for (int i = 0; i < m.getNumContacts(); ++i)
        if (m.getContactPoint(i).getDistance() <= kTouchingGap) return true;
    return false;
}

// The smaller index goes in the high half, so the order of the bodies does not matter: indices 7
// and 3 give (3 << 32) | 7 either way. The key identifies a pair only while user indices are
// unique.
std::uint64_t PairKey(const btCollisionObject* a, const btCollisionObject* b) {
    const auto ia = static_cast<std::uint32_t>(a->getUserIndex()), ib = static_cast<std::uint32_t>(b->getUserIndex());
    return (std::uint64_t(std::min(ia, ib)) << 32) | std::max(ia, ib);
}

// Null means the object belongs to neither a body nor a static collider, and AddDeliveries skips
// that side.
Object* OwnerObject(const btCollisionObject* o) {
    if (RigidBody* body = BodyOf(o)) return &body->GetObject();
    if (Collider* collider = StaticColliderOf(o)) return &collider->GetObject();
    return nullptr;
}

}  // namespace

// Room for a busy step of two fighters in the ring, so the lists rarely grow during play.
ContactReporter::ContactReporter() {
    constexpr std::size_t Pairs = 256, Begins = 64;
    _touching.reserve(Pairs);
    _wasTouching.reserve(Pairs);
    _found.reserve(Pairs);
    _begun.reserve(Begins);
    // Each new pair can produce two records, one per side.
    _pending.reserve(2 * Begins);
}

void ContactReporter::Collect(btCollisionDispatcher& dispatcher) {
    // Last step's keys become the reference, and the older list's storage is reused for the new
    // ones.
    std::swap(_touching, _wasTouching);
    _touching.clear();
    _found.clear();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        if (Touching(m)) _found.emplace_back(PairKey(m.getBody0(), m.getBody1()), i);
    }
    // One pair may have several manifolds (compound bodies): the first one speaks for it.
    std::sort(_found.begin(), _found.end());
    _begun.clear();
    for (std::size_t i = 0; i < _found.size(); ++i) {
        // Sorting put equal keys side by side with the lowest manifold index first, so later
        // duplicates are dropped here.
        if (i > 0 && _found[i].first == _found[i - 1].first) continue;
        _touching.push_back(_found[i].first);
        // The search relies on _wasTouching being sorted, which holds because keys are appended in
        // sorted order. If the last step had pairs A and B and this one has B and C, only C
        // begins. A pair that parts for one step begins again when it returns.
        if (!std::binary_search(_wasTouching.begin(), _wasTouching.end(), _found[i].first)) _begun.push_back(_found[i].second);
    }
    std::sort(_begun.begin(), _begun.end());  // in the dispatcher's order, as the solver saw them
    for (int i : _begun) AddDeliveries(*dispatcher.getManifoldByIndexInternal(i));
}

void ContactReporter::AddDeliveries(const btPersistentManifold& m) {
    const btCollisionObject* objects[2] = {m.getBody0(), m.getBody1()};
    RigidBody* bodies[2] = {BodyOf(objects[0]), BodyOf(objects[1])};
    // The step has already changed the bodies' current velocities, so the stored ones are used for
    // the approach speed. A side without a body counts as still.
    const Vector3 velocities[2] = {bodies[0] ? bodies[0]->_preStepVelocity : Vector3(0),
                                   bodies[1] ? bodies[1]->_preStepVelocity : Vector3(0)};
    for (int side = 0; side < 2; ++side) {
        const int other = 1 - side;
        Object* target = OwnerObject(objects[side]);
        if (!target) continue;
        // Slots left from earlier steps are reused, and the list grows only when all are taken.
        if (_pendingCount == _pending.size()) _pending.emplace_back().collision.Contacts.reserve(MANIFOLD_CACHE_SIZE);
        Delivery& d = _pending[_pendingCount++];
        d.target = target;
        Collision& c = d.collision;
        c.rigidbody = bodies[other];
        // Velocity of the other object as seen from this side: if this side moves at +3 along X
        // and the other rests, the result is -3.
        c.RelativeVelocity = velocities[other] - velocities[side];
        c.Impulse = Vector3(0);
        // A reused slot still holds its old contacts; clearing keeps their storage.
        c.Contacts.clear();
        const float towardSide = side == 0 ? 1.0f : -1.0f;  // Bullet's normal points from body 1 to body 0
        for (int i = 0; i < m.getNumContacts(); ++i) {
            const btManifoldPoint& p = m.getContactPoint(i);
            const Vector3 normal = FromBullet(p.m_normalWorldOnB) * towardSide;
            ContactPoint point;
            point.Point = FromBullet((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            point.Normal = normal;
            point.Separation = p.getDistance();
            // Index 0 belongs to body 0 and index 1 to body 1, so the two swap for the second
            // side.
            point.ThisCollider = ColliderOf(objects[side], side == 0 ? p.m_index0 : p.m_index1);
            point.OtherCollider = ColliderOf(objects[other], side == 0 ? p.m_index1 : p.m_index0);
            // Sums the normal impulses alone, without friction. Every point of the manifold
            // counts, including those beyond the touching gap.
            c.Impulse += normal * p.getAppliedImpulse();
            c.Contacts.push_back(point);
        }
        c.collider = c.Contacts.empty() ? Ref<Collider>() : c.Contacts.front().OtherCollider;
    }
}

void ContactReporter::Dispatch() {
    for (std::size_t k = 0; k < _pendingCount; ++k) {
        const Delivery& d = _pending[k];
        // The target may have been destroyed since Collect, for instance by an earlier handler in
        // this loop.
        Object* target = d.target.Get();
        if (!target) continue;
        // Index walk: a handler may add components to its object.
        for (std::size_t i = 0; i < target->Components().size(); ++i) {
            auto* handler = dynamic_cast<ICollisionHandler*>(target->Components()[i].get());
            if (handler) Log::Guarded("physics", [&] { handler->OnCollisionEnter(d.collision); });
        }
    }
    // Only the count is reset, so the slots keep their contact storage for later steps.
    _pendingCount = 0;
}

}  // namespace runtime::physics
