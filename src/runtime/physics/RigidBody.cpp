/*
 * Wraps a btRigidBody whose origin is the centre of mass, while callers see the position of the
 * object, so poses are converted through _centerOfMassLocal on the way in and out. RefreshShape
 * gathers the colliders and builds the Bullet shape and centre of mass, from which
 * UpdateMassProperties derives the inertia. PushTransformToBody and PullTransformFromBody carry
 * the pose each way and record it, and TransformMovedSinceSync compares against that record.
 * Rebuilding the shape or switching the kinematic state is done with the body out of the world.
 */
#include "runtime/physics/RigidBody.h"

#include "runtime/core/Object.h"
#include "runtime/physics/BulletMath.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/CollisionOwner.h"
#include "runtime/physics/PoseCache.h"
#include "runtime/physics/World.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace runtime::physics {

namespace {

// A body without colliders still needs a finite inertia: that of a 1 m sphere.
constexpr float kBareInertiaPerKg = 0.1f;

struct ShapePart {
    Collider* collider;
    Vector3 position;  // collider centre relative to the body's object, m
    Quaternion rotation;
    float volume;
};

// Looks only at the component's own flag; RefreshShape tests whether the object is active
// separately.
bool HasLiveBody(const Object& o) {
    const RigidBody* body = o.GetComponent<RigidBody>();
    return body && body->Enabled();
}

// q and -q are the same rotation, so w near 1 and w near -1 both count.
bool IsIdentity(Quaternion q) { return std::abs(std::abs(q.w) - 1) < 1e-6f; }

// Inertia of a part about the body's centre of mass, in the body frame.
btMatrix3x3 PartInertia(const btCollisionShape& shape, float mass, const btMatrix3x3& basis, const btVector3& offset) {
    btVector3 diagonal;
    shape.calculateLocalInertia(mass, diagonal);
    // Turns the part's own diagonal inertia into the body's axes: R · D · Rᵀ.
    btMatrix3x3 inertia = basis.scaled(diagonal) * basis.transpose();
    const btScalar d2 = offset.length2();
    // Parallel axis theorem. For 2 kg at offset (3, 0, 0), d2 is 9: xx gains 2 · (9 - 9) = 0,
    // while yy and zz gain 18 each.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) inertia[r][c] += mass * ((r == c ? d2 : 0) - offset[r] * offset[c]);
    return inertia;
}

}  // namespace

// Member order matters: body is constructed from bare and localInertia, and as the last member it
// is destroyed first, before the shapes it points at. The shape pointer owns nothing; it refers to
// bare or to an element of shapes.
struct RigidBody::Parts {
    btCompoundShape bare{false, 0};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;  // children first, the compound last
    btCollisionShape* shape = &bare;
    btVector3 localInertia{kBareInertiaPerKg, kBareInertiaPerKg, kBareInertiaPerKg};
    btRigidBody body{btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &bare, localInertia)};
};

RigidBody::RigidBody() : _native(std::make_unique<Parts>()) {
    btRigidBody& body = _native->body;
    body.setUserPointer(this);
    body.setUserIndex(static_cast<int>(World::Instance().NextObjectId()));
    body.setUserIndex2(static_cast<int>(CollisionOwner::Body));
    body.setActivationState(DISABLE_DEACTIVATION);
    body.setDamping(0, 0);  // drag is ours: see ApplyDrag
    body.setSleepingThresholds(0, 0);
}

// The world is asked for only while it exists, so the body may outlive it.
RigidBody::~RigidBody() {
    if (_inWorld && World::Exists()) World::Instance().Remove(*this);
}

btRigidBody& RigidBody::Native() const { return _native->body; }

float RigidBody::Mass() const { return _mass; }

void RigidBody::SetMass(float kilograms) {
    // Bullet treats a mass of zero as immovable, so the mass is kept positive: SetMass(0) stores
    // 1e-7.
    _mass = std::max(kilograms, 1e-7f);
    UpdateMassProperties();
}

// Steps back from the centre of mass to the object's origin. With a local centre of (0, 1, 0), no
// rotation and a body origin of (0, 5, 0), the object is at (0, 4, 0).
Vector3 RigidBody::Position() const {
    const btTransform& t = _native->body.getWorldTransform();
    return FromBullet(t.getOrigin()) - FromBullet(t.getRotation()) * _centerOfMassLocal;
}

void RigidBody::SetPosition(Vector3 metres) {
    btTransform t = _native->body.getWorldTransform();
    t.setOrigin(ToBullet(metres + FromBullet(t.getRotation()) * _centerOfMassLocal));
    _native->body.setWorldTransform(t);
    // The interpolation pose is moved as well, so Bullet sees no travel between the old and the
    // new place.
    _native->body.setInterpolationWorldTransform(t);
}

Quaternion RigidBody::Rotation() const { return FromBullet(_native->body.getWorldTransform().getRotation()); }

void RigidBody::SetRotation(Quaternion rotation) {
    // Read before the rotation changes: the object must turn about its own origin, which makes the
    // centre of mass swing round it.
    const Vector3 position = Position();
    rotation = glm::normalize(rotation);
    const btTransform t = ToBullet(position + rotation * _centerOfMassLocal, rotation);
    _native->body.setWorldTransform(t);
    _native->body.setInterpolationWorldTransform(t);
    // Bullet keeps the inverse inertia in world axes, and setting the transform alone does not
    // update it.
    _native->body.updateInertiaTensor();
}

Vector3 RigidBody::Velocity() const { return FromBullet(_native->body.getLinearVelocity()); }
void RigidBody::SetVelocity(Vector3 v) { _native->body.setLinearVelocity(ToBullet(v)); }
Vector3 RigidBody::AngularVelocity() const { return FromBullet(_native->body.getAngularVelocity()); }
void RigidBody::SetAngularVelocity(Vector3 w) { _native->body.setAngularVelocity(ToBullet(w)); }
Vector3 RigidBody::WorldCenterOfMass() const { return FromBullet(_native->body.getCenterOfMassPosition()); }

Vector3 RigidBody::GetPointVelocity(Vector3 worldPoint) const {
    const btRigidBody& body = _native->body;
    // Bullet wants the offset from the centre of mass in world axes and returns v + ω × r:
    // spinning at (0, 0, 2), a point at offset (1, 0, 0) gains (0, 2, 0).
    return FromBullet(body.getVelocityInLocalPoint(ToBullet(worldPoint) - body.getCenterOfMassPosition()));
}

void RigidBody::SetIsKinematic(bool kinematic) {
    if (_kinematic == kinematic) return;
    _kinematic = kinematic;
    // Bullet decides how to list and filter a body when it is added, so flags and mass are changed
    // while it is outside and it is then added again.
    const bool wasInWorld = _inWorld;
    if (wasInWorld) World::Instance().Remove(*this);
    UpdateFlags();
    UpdateMassProperties();
    if (wasInWorld) World::Instance().Add(*this);
}

void RigidBody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    UpdateFlags();
}

void RigidBody::AddForce(Vector3 force, ForceMode mode) {
    if (_kinematic) return;
    btRigidBody& body = _native->body;
    // Force and Acceleration pile up until the step, while the impulse modes change the velocity
    // at once. Bullet divides by the mass, so the per-mass modes multiply by it first: at 2 kg, a
    // VelocityChange of 3 m/s becomes an impulse of 6 N·s.
    switch (mode) {
        case ForceMode::Force: body.applyCentralForce(ToBullet(force)); break;
        case ForceMode::Acceleration: body.applyCentralForce(ToBullet(force * _mass)); break;
        case ForceMode::Impulse: body.applyCentralImpulse(ToBullet(force)); break;
        case ForceMode::VelocityChange: body.applyCentralImpulse(ToBullet(force * _mass)); break;
    }
}

void RigidBody::AddRelativeForce(Vector3 localForce, ForceMode mode) { AddForce(Rotation() * localForce, mode); }

void RigidBody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    if (_kinematic) return;
    btRigidBody& body = _native->body;
    const btVector3 arm = ToBullet(worldPoint) - body.getCenterOfMassPosition();
    // Only the mass is cancelled out here. The spin caused by the arm still depends on the body's
    // inertia.
    const bool perMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    const btVector3 f = ToBullet(perMass ? force * _mass : force);
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        body.applyForce(f, arm);
    else
        body.applyImpulse(f, arm);
}

void RigidBody::AddTorque(Vector3 torque, ForceMode mode) {
    if (_kinematic) return;
    btRigidBody& body = _native->body;
    btVector3 t = ToBullet(torque);
    // In these modes the argument is an angular acceleration or velocity change, so it is
    // multiplied by the inertia, which is diagonal only in the body frame. With an inverse inertia
    // of 0.5 about an axis, 3 rad/s becomes an impulse of 6. An axis with zero inverse inertia
    // gets no torque.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        const btMatrix3x3& basis = body.getWorldTransform().getBasis();
        const btVector3 local = t * basis;  // into the body frame
        const btVector3 inv = body.getInvInertiaDiagLocal();
        const btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                                inv.z() > 0 ? 1 / inv.z() : 0);
        t = basis * (local * inertia);
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        body.applyTorque(t);
    else
        body.applyTorqueImpulse(t);
}

void RigidBody::AddRelativeTorque(Vector3 localTorque, ForceMode mode) { AddTorque(Rotation() * localTorque, mode); }

// The shape comes first because the pushed pose needs its centre of mass, and the body joins the
// world only once pose and flags are set. The ancestor is rebuilt last, to give up colliders that
// now belong here.
void RigidBody::OnEnable() {
    RefreshShape();
    PushTransformToBody();
    UpdateFlags();
    World::Instance().Add(*this);
    RefreshAncestorShape();
}

void RigidBody::OnDisable() {
    if (_inWorld) World::Instance().Remove(*this);
    RefreshAncestorShape();
}

void RigidBody::RefreshAncestorShape() {
    // The colliders below this body belong to it, or to the next body up while it is disabled.
    const Transform* parent = GetTransform().Parent();
    if (!parent) return;
    // The search begins at the parent, so it cannot find this body itself.
    if (RigidBody* ancestor = parent->GetObject().GetComponentInParent<RigidBody>(); ancestor && ancestor->IsActiveAndEnabled())
        ancestor->RefreshShape();
}

void RigidBody::RefreshShape() {
    // Our colliders: those on this object and below it, down to the next object with a body.
    std::vector<Collider*> colliders;
    // A depth-first walk with an explicit stack. Skipping an object also skips everything below
    // it, because its children are pushed only at the end of the loop.
    std::vector<Transform*> pending{&GetTransform()};
    while (!pending.empty()) {
        Transform* t = pending.back();
        pending.pop_back();
        Object& o = t->GetObject();
        if (t != &GetTransform() && HasLiveBody(o)) continue;
        if (!o.ActiveInHierarchy() || o.IsDestroying()) continue;
        for (Collider* c : o.GetComponents<Collider>())
            if (c->Enabled() && c->CanBeDynamic()) colliders.push_back(c);
        // Pushed in reverse so that the first child is visited first. The order counts: the first
        // collider found sets the friction and bounciness of the whole body.
        for (auto it = t->Children().rbegin(); it != t->Children().rend(); ++it) pending.push_back(*it);
    }

    const Transform& self = GetTransform();
    const Quaternion toLocal = glm::inverse(self.Rotation());
    std::vector<ShapePart> parts;
    float totalVolume = 0;
    Vector3 weightedCentre{0, 0, 0};
    for (Collider* c : colliders) {
        // The collider now moves as part of this body, so it must not also remain in the world as
        // static geometry.
        c->RemoveStatic();
        const Transform& t = c->GetTransform();
        // Offsets are rotated into the object's frame but not divided by its scale, so they stay
        // in metres. The volume floor keeps the later division by the total valid for colliders
        // without volume.
        ShapePart part{c, toLocal * (t.Position() + t.Rotation() * c->Center() - self.Position()),
                       glm::normalize(toLocal * t.Rotation()), std::max(c->Volume(), 1e-9f)};
        totalVolume += part.volume;
        weightedCentre += part.position * part.volume;
        parts.push_back(part);
    }

    const Vector3 pose = self.Position();
    const Quaternion poseRotation = self.Rotation();
    const bool wasInWorld = _inWorld;
    // The old shapes are about to be destroyed, and the world must not be using them.
    if (wasInWorld) World::Instance().Remove(*this);

    Parts& n = *_native;
    // From here until setCollisionShape the native body may point at a destroyed shape, so nothing
    // may use it in between.
    n.shapes.clear();
    _colliders = colliders;
    // Centre weighted by volume: volumes 1 and 3 at x = 0 and x = 4 give x = 12 / 4 = 3.
    _centerOfMassLocal = parts.empty() ? Vector3(0) : weightedCentre / totalVolume;
    if (parts.empty()) {
        n.shape = &n.bare;
    } else if (parts.size() == 1 && IsIdentity(parts[0].rotation)) {
        // The centre of a lone collider is the centre of mass, so without a rotation its shape
        // needs no compound to offset it.
        n.shapes.push_back(parts[0].collider->CreateShape());
        n.shape = n.shapes.back().get();
    } else {
        auto compound = std::make_unique<btCompoundShape>(false, int(parts.size()));
        // Children are added in the order of _colliders; UpdateMassProperties relies on equal
        // indices in both.
        for (const ShapePart& p : parts) {
            n.shapes.push_back(p.collider->CreateShape());
            // Bullet puts the body's origin at the centre of mass, so each child is shifted by it.
            compound->addChildShape(ToBullet(p.position - _centerOfMassLocal, p.rotation), n.shapes.back().get());
        }
        n.shape = compound.get();
        n.shapes.push_back(std::move(compound));
    }
    n.body.setCollisionShape(n.shape);
    if (!colliders.empty()) {
        n.body.setFriction(colliders.front()->Friction());
        n.body.setRestitution(colliders.front()->Bounciness());
    }
    UpdateMassProperties();
    // Keep the object where it is: only the centre of mass moved inside it.
    const btTransform t = ToBullet(pose + poseRotation * _centerOfMassLocal, poseRotation);
    n.body.setWorldTransform(t);
    n.body.setInterpolationWorldTransform(t);
    if (wasInWorld) World::Instance().Add(*this);
}

// Shares the mass out by volume and sums the inertia of the parts. With 4 kg and volumes 1 and 3,
// the parts weigh 1 kg and 3 kg. The volume floor has to match the one in RefreshShape, or the
// masses would not fit the centre of mass.
void RigidBody::UpdateMassProperties() {
    Parts& n = *_native;
    btVector3 inertia(kBareInertiaPerKg * _mass, kBareInertiaPerKg * _mass, kBareInertiaPerKg * _mass);
    // The bare placeholder is a compound too, but has no children, so it falls through both
    // branches and keeps the sphere's inertia.
    if (auto* compound = dynamic_cast<btCompoundShape*>(n.shape); compound && compound->getNumChildShapes() > 0) {
        float totalVolume = 0;
        for (const Collider* c : _colliders) totalVolume += std::max(c->Volume(), 1e-9f);
        btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            const btTransform& child = compound->getChildTransform(i);
            const float share = _mass * std::max(_colliders[i]->Volume(), 1e-9f) / totalVolume;
            const btMatrix3x3 part = PartInertia(*compound->getChildShape(i), share, child.getBasis(), child.getOrigin());
            for (int r = 0; r < 3; ++r) sum[r] += part[r];
        }
        // Bullet takes the inertia as three moments about the body's axes, so the off-diagonal
        // terms are left out.
        inertia.setValue(sum[0][0], sum[1][1], sum[2][2]);
    } else if (n.shape != &n.bare) {
        n.shape->calculateLocalInertia(_mass, inertia);
    }
    n.localInertia = inertia;
    // Zero mass gives a zero inverse mass, so contacts and joints cannot push a kinematic body.
    // _mass keeps the real value for when it turns dynamic again.
    if (_kinematic)
        n.body.setMassProps(0, btVector3(0, 0, 0));
    else
        n.body.setMassProps(_mass, inertia);
    n.body.updateInertiaTensor();
}

void RigidBody::UpdateFlags() {
    btRigidBody& body = _native->body;
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (_kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    // Without this flag Bullet would overwrite the body's gravity with the world's when the body
    // is added or the world's gravity changes.
    int bodyFlags = body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!_useGravity) bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    body.setFlags(bodyFlags);
    const bool hasWorld = World::Exists();
    body.setGravity(_useGravity && hasWorld ? ToBullet(World::Instance().Gravity()) : btVector3(0, 0, 0));
    // Speed left over from the dynamic state must not carry on in a kinematic body.
    if (_kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }
    body.setActivationState(DISABLE_DEACTIVATION);
}

void RigidBody::PushTransformToBody() {
    const Transform& t = GetTransform();
    // Recording the pose here keeps TransformMovedSinceSync from taking this very push for a new
    // move.
    _syncedPosition = t.Position();
    _syncedRotation = t.Rotation();
    const btTransform pose = ToBullet(_syncedPosition + _syncedRotation * _centerOfMassLocal, _syncedRotation);
    _native->body.setWorldTransform(pose);
    _native->body.setInterpolationWorldTransform(pose);
    _native->body.updateInertiaTensor();
}

// Parents must be pulled before their children: the local pose is worked out from the parent's
// cached pose, which would be stale if the parent moved afterwards.
void RigidBody::PullTransformFromBody(PoseCache& poses) {
    _syncedPosition = Position();
    _syncedRotation = Rotation();
    Transform& t = GetTransform();
    const WorldPose parent = poses.ParentOf(t);
    if (parent.unitScale) {
        const Quaternion toParent = glm::inverse(parent.rotation);
        t.SetLocalPosition(toParent * (_syncedPosition - parent.position));
        t.SetLocalRotation(toParent * _syncedRotation);
    } else {
        t.SetPositionAndRotation(_syncedPosition, _syncedRotation);
    }
    // Stored so that children later in the pass start from the new pose.
    poses.Remember(t, {_syncedPosition, _syncedRotation, parent.unitScale && t.LocalScale() == Vector3(1)});
}

bool RigidBody::TransformMovedSinceSync(PoseCache& poses) const {
    const WorldPose pose = poses.Of(GetTransform());
    const Vector3 moved = pose.position - _syncedPosition;
    // The limits are about 0.01 mm (1e-10 is a squared length) and roughly 0.001 rad. The absolute
    // value makes q and -q compare as equal.
    return glm::dot(moved, moved) > 1e-10f || std::abs(glm::dot(pose.rotation, _syncedRotation)) < 1 - 1e-7f;
}

void RigidBody::ApplyDrag(float timeStep) {
    btRigidBody& body = _native->body;
    // Saved before drag and before the kinematic exit, so it is up to date for both kinds of body.
    _preStepVelocity = Velocity();
    if (_kinematic) return;
    // With drag 2 and a step of 0.02 s the factor is 0.96. With drag 100 it would be -1, and the
    // clamp to 0 stops the body instead of reversing it.
    body.setLinearVelocity(body.getLinearVelocity() * std::max(0.0f, 1 - _drag * timeStep));
    body.setAngularVelocity(body.getAngularVelocity() * std::max(0.0f, 1 - _angularDrag * timeStep));
}

void RigidBody::ClampAngularVelocity() {
    btRigidBody& body = _native->body;
    const btScalar speed = body.getAngularVelocity().length();
    // Scales the whole vector, so the spin axis is kept: at 14 rad/s with a cap of 7, each
    // component is halved.
    if (speed > _maxAngularVelocity && speed > 0) body.setAngularVelocity(body.getAngularVelocity() * (_maxAngularVelocity / speed));
}

}  // namespace runtime::physics
