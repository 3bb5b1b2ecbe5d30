/*
 * Steps a Bullet world while keeping scene transforms and bodies in agreement. Components register
 * through the Add overloads, which store non-owning pointers. PrepareStep carries scene changes
 * and joint settings into Bullet, one simulation step runs, and FinishStep carries poses back,
 * breaks overloaded joints and only then runs handlers. Both halves share the pose cache and clear
 * it before syncing bodies, because poses move in between. Pair filtering happens during the
 * simulation step, in a plain function that reaches the layer rules through the static instance
 * pointer.
 */
#include "runtime/physics/World.h"

#include "runtime/core/Log.h"
#include "runtime/core/Object.h"
#include "runtime/physics/BulletMath.h"
#include "runtime/physics/Collision.h"
#include "runtime/physics/CollisionOwner.h"
#include "runtime/physics/ConfigurableJoint.h"
#include "runtime/physics/ContactReporter.h"
#include "runtime/physics/JointConstraint.h"
#include "runtime/physics/LayerRules.h"
#include "runtime/physics/PoseCache.h"
#include "runtime/physics/SoftRowSolver.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <span>
#include <stdexcept>

namespace runtime::physics {

World* World::s_instance = nullptr;

namespace {

// Counts ancestors: a root gives 0, its grandchild 2.
int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++depth;
    return depth;
}

// The colliders a collision object stands for: one when static, the body's when dynamic.
std::span<Collider* const> CollidersOf(const btCollisionObject* object, Collider*& single) {
    // The returned span points at the caller's `single`, so that variable must outlive the span.
    if ((single = StaticColliderOf(object))) return {&single, 1};
    if (const RigidBody* body = BodyOf(object)) return body->Colliders();
    return {};
}

// One permitted collider pair lets the whole object pair through: if a body has two colliders and
// only one is ignored against the other object, the result is still true. An object without
// colliders yields an empty span and so never passes.
bool PairAllowed(const LayerRules& rules, const btCollisionObject* a, const btCollisionObject* b) {
    Collider *singleA = nullptr, *singleB = nullptr;
    const auto collidersA = CollidersOf(a, singleA);
    const auto collidersB = CollidersOf(b, singleB);
    for (const Collider* ca : collidersA)
        for (const Collider* cb : collidersB)
            if (!rules.LayersIgnored(ca->GetObject().Layer(), cb->GetObject().Layer()) && !rules.PairIgnored(ca->Id(), cb->Id()))
                return true;
    return false;
}

// Filters every broadphase pair each step, so a rule change takes effect at the next step both
// ways; a filtered pair also loses its cached contacts.
void FilteredNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (PairAllowed(World::Instance().Rules(), a, b)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    } else if (pair.m_algorithm) {
        // The algorithm lives in memory owned by the dispatcher, so it is destroyed by hand and
        // its memory handed back separately. The null pointer makes Bullet's default callback
        // create a new algorithm if the pair is allowed again.
        pair.m_algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
        pair.m_algorithm = nullptr;
    }
}

}  // namespace

// Declaration order matters: the dynamics world holds pointers to the four members above it, so
// they must be built before it and destroyed after it.
struct World::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    SoftRowSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    LayerRules rules;
    ContactReporter contacts;
    PoseCache poses;
};

World::World() : _impl(std::make_unique<Impl>()) {
    _impl->world.setGravity(btVector3(0, -9.81f, 0));
    _impl->dispatcher.setNearCallback(&FilteredNearCallback);
    // Shuffled row order (from the solver's own fixed seed) keeps long stiff chains together far
    // better than always sweeping them root to tip.
    _impl->world.getSolverInfo().m_solverMode |= SOLVER_RANDMIZE_ORDER;
    s_instance = this;
}

World::~World() {
    // Walks a copy because Remove erases from _bodies. This runs in the destructor body, while the
    // Bullet world that Remove needs still exists.
    for (RigidBody* body : std::vector<RigidBody*>(_bodies)) Remove(*body);
    // Leaves the pointer alone if a later World has already taken it over.
    if (s_instance == this) s_instance = nullptr;
}

World& World::Instance() {
    if (!s_instance) throw std::logic_error("no physics World: create an Application first");
    return *s_instance;
}

void World::Step(float timeStep) {
    PrepareStep(timeStep);
    // One substep of exactly timeStep: the caller owns the fixed-step schedule.
    _impl->world.stepSimulation(timeStep, 0, timeStep);
    ++_stepCount;
    FinishStep();
}

void World::PrepareStep(float timeStep) {
    // Parents before children (re-parenting can change the order), so each transform sync sees
    // its parent already placed.
    const auto shallower = [](const RigidBody* a, const RigidBody* b) { return Depth(a->GetTransform()) < Depth(b->GetTransform()); };
    // The order seldom changes between steps, so the sort is skipped when it still holds; the
    // stable sort keeps bodies of equal depth in their existing order.
    if (!std::is_sorted(_bodies.begin(), _bodies.end(), shallower)) std::stable_sort(_bodies.begin(), _bodies.end(), shallower);
    for (Collider* collider : _staticColliders) collider->FollowTransform();
    _impl->poses.Clear();
    for (RigidBody* body : _bodies) {
        // Only bodies whose transform was moved from outside are overwritten; the others keep the
        // pose Bullet computed.
        if (body->TransformMovedSinceSync(_impl->poses)) body->PushTransformToBody();
        body->ApplyDrag(timeStep);
    }
    // Joints follow the bodies, so one that attaches now meets body poses already brought up to
    // date.
    for (ConfigurableJoint* joint : _joints)
        if (joint->Attach()) joint->PushSettings();
}

void World::FinishStep() {
    // Poses cached during PrepareStep predate the simulation step and would be stale here.
    _impl->poses.Clear();
    for (RigidBody* body : _bodies) {  // parents before children: a child's pose is set last
        body->ClampAngularVelocity();
        body->PullTransformFromBody(_impl->poses);
    }
    std::vector<ConfigurableJoint*> broken;
    for (ConfigurableJoint* joint : _joints) {
        // A joint without a constraint is not attached and has no feedback to read.
        if (!joint->_constraint) continue;
        joint->ReadFeedback();
        if (joint->ExceedsBreakLimits()) {
            joint->Break();
            broken.push_back(joint);
        }
    }
    _impl->contacts.Collect(_impl->dispatcher);
    // These references are taken before Dispatch because a collision handler may destroy a joint;
    // a reference then yields null, where the raw pointer would dangle.
    std::vector<Ref<ConfigurableJoint>> breaks(broken.begin(), broken.end());
    _impl->contacts.Dispatch();
    DispatchJointBreaks(breaks);
}

void World::DispatchJointBreaks(const std::vector<Ref<ConfigurableJoint>>& broken) {
    for (const Ref<ConfigurableJoint>& ref : broken) {
        ConfigurableJoint* joint = ref.Get();
        if (!joint) continue;
        Log::Info("physics", "joint on '{}' broke (break force {} N)", joint->Name(), joint->BreakForce());
        Object& object = joint->GetObject();
        const float breakForce = joint->BreakForce();
        // Indexing and rereading the size on each pass keeps the loop valid if a handler adds a
        // component, which could invalidate an iterator.
        for (std::size_t i = 0; i < object.Components().size(); ++i) {
            auto* handler = dynamic_cast<IJointBreakHandler*>(object.Components()[i].get());
            if (handler) Log::Guarded("physics", [&] { handler->OnJointBreak(breakForce); });
        }
        // The joint goes only after the handlers have run, so they can still find it on the
        // object.
        Object::Destroy(joint);
    }
}

Vector3 World::Gravity() const { return FromBullet(_impl->world.getGravity()); }

void World::SetGravity(Vector3 gravity) { _impl->world.setGravity(ToBullet(gravity)); }

LayerRules& World::Rules() { return _impl->rules; }

btDiscreteDynamicsWorld& World::Bullet() { return _impl->world; }

void World::Add(RigidBody& body) {
    if (body._inWorld) return;
    _impl->world.addRigidBody(&body.Native());
    body._inWorld = true;
    _bodies.push_back(&body);  // PrepareStep puts it in depth order
}

void World::Remove(RigidBody& body) {
    if (!body._inWorld) return;
    // Constraints refer to their bodies, so joints using this one are detached before it leaves
    // Bullet. They stay in _joints, and PrepareStep calls Attach on them again at the next step.
    for (ConfigurableJoint* joint : _joints)
        if (joint->_attachedBody == &body || joint->_attachedConnected == &body) joint->Detach();
    _impl->world.removeRigidBody(&body.Native());
    body._inWorld = false;
    std::erase(_bodies, &body);
}

void World::Add(ConfigurableJoint& joint) {
    // Adding a registered joint again changes nothing; a duplicate entry would have its feedback
    // read twice per step.
    if (std::find(_joints.begin(), _joints.end(), &joint) == _joints.end()) _joints.push_back(&joint);
}

void World::Remove(ConfigurableJoint& joint) { std::erase(_joints, &joint); }

void World::Add(Collider& staticCollider) { _staticColliders.push_back(&staticCollider); }

void World::Remove(Collider& staticCollider) { std::erase(_staticColliders, &staticCollider); }

}  // namespace runtime::physics
