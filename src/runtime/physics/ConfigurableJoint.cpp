/*
 * Turns the joint's properties into a Bullet constraint and keeps the two in step. Configure
 * captures the rest pose, and Attach then builds the constraint once both bodies are in the world.
 * Setters that change geometry, the connected body or the collision flag drop the constraint
 * through Detach, because those values are fixed at construction; the next Attach builds it anew.
 * Limits, drive and mass scales are copied over by PushSettings instead. PushSettings and
 * ReadFeedback dereference the constraint, so they need a successful Attach first, and
 * ExceedsBreakLimits judges the loads ReadFeedback last stored.
 */
#include "runtime/physics/ConfigurableJoint.h"

#include "runtime/core/Object.h"
#include "runtime/physics/BulletMath.h"
#include "runtime/physics/JointConstraint.h"
#include "runtime/physics/RigidBody.h"
#include "runtime/physics/World.h"

#include <btBulletDynamicsCommon.h>

namespace runtime::physics {

namespace {

// Rotation of the joint frame (X = axis, Y = secondary axis made orthogonal) in the object's frame.
btQuaternion JointFrame(Vector3 axis, Vector3 secondary) {
    btVector3 x = ToBullet(axis);
    // A zero axis cannot be normalized, so it falls back to X.
    if (x.length2() < 1e-12f) x = btVector3(1, 0, 0);
    x.normalize();
    btVector3 y = ToBullet(secondary);
    // Removes the part of y along x, which needs x at unit length: x = (1,0,0) and secondary
    // (1,1,0) leave (0,1,0).
    y -= x * x.dot(y);
    // A secondary axis that is zero or parallel to x leaves nothing here, so any perpendicular
    // will do.
    if (y.length2() < 1e-12f) {
        btVector3 unused;
        btPlaneSpace1(x, y, unused);
    }
    y.normalize();
    const btVector3 z = x.cross(y);
    btQuaternion q;
    // The constructor takes its values row by row, so this order puts the three axes in the
    // columns.
    btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z()).getRotation(q);
    return q;
}

}  // namespace

ConfigurableJoint::ConfigurableJoint() = default;

ConfigurableJoint::~ConfigurableJoint() {
    Detach();
    // The world may already be gone when a joint is destroyed.
    if (World::Exists()) World::Instance().Remove(*this);
}

void ConfigurableJoint::SetConnectedBody(RigidBody* body) {
    _connectedBody = body;
    _connectsToWorld = body == nullptr;
    Detach();
    // The current pose becomes the new rest pose. An inactive joint waits for OnEnable to do this.
    if (IsActiveAndEnabled()) Configure();
}

void ConfigurableJoint::SetAnchor(Vector3 metres) {
    _anchor = metres;
    Detach();
    // Only the anchor is recomputed; the rest rotation stays as configured.
    if (IsActiveAndEnabled()) ConfigureConnectedAnchor();
}

void ConfigurableJoint::SetConnectedAnchor(Vector3 metres) {
    _connectedAnchor = metres;
    // Otherwise the next Configure would overwrite the given point.
    _autoConnectedAnchor = false;
    Detach();
}

void ConfigurableJoint::SetAutoConfigureConnectedAnchor(bool automatic) {
    _autoConnectedAnchor = automatic;
    Detach();
    if (IsActiveAndEnabled()) ConfigureConnectedAnchor();
}

void ConfigurableJoint::SetAxis(Vector3 axis) {
    _axis = axis;
    Detach();
}

void ConfigurableJoint::SetSecondaryAxis(Vector3 axis) {
    _secondaryAxis = axis;
    Detach();
}

void ConfigurableJoint::SetEnableCollision(bool enable) {
    _enableCollision = enable;
    Detach();
}

void ConfigurableJoint::OnEnable() {
    // Comes before Add because Attach refuses a joint that is not configured.
    Configure();
    World::Instance().Add(*this);
}

void ConfigurableJoint::OnDisable() {
    Detach();
    World::Instance().Remove(*this);
}

void ConfigurableJoint::Configure() {
    const RigidBody* connected = _connectedBody.Get();
    const Quaternion connectedRotation = connected ? connected->GetTransform().Rotation() : Quaternion(1, 0, 0, 0);
    _restRelativeRotation = glm::normalize(glm::inverse(connectedRotation) * GetTransform().Rotation());
    ConfigureConnectedAnchor();
    _configured = true;
}

void ConfigurableJoint::ConfigureConnectedAnchor() {
    if (!_autoConnectedAnchor) return;
    const Transform& own = GetTransform();
    const RigidBody* connected = _connectedBody.Get();
    const Quaternion connectedRotation = connected ? connected->GetTransform().Rotation() : Quaternion(1, 0, 0, 0);
    const Vector3 connectedPosition = connected ? connected->GetTransform().Position() : Vector3(0);
    // With no rotations, own position (2,0,0), anchor (0,1,0) and connected position (5,0,0), this
    // gives (-3,1,0).
    _connectedAnchor = glm::inverse(connectedRotation) * (own.Position() + own.Rotation() * _anchor - connectedPosition);
}

bool ConfigurableJoint::Attach() {
    // Repeated calls are harmless: a live constraint reports true, a broken or unconfigured joint
    // false.
    if (_constraint || _broken || !_configured) return _constraint != nullptr;
    RigidBody* own = GetObject().GetComponent<RigidBody>();
    RigidBody* connected = _connectedBody.Get();
    if (!connected && !_connectsToWorld) return false;  // the connected body is gone
    if (!own || !own->_inWorld || (connected && !connected->_inWorld) || own == connected) return false;

    const btQuaternion frame = JointFrame(_axis, _secondaryAxis);
    // Bullet measures constraint frames from the centre of mass, while the anchors are measured
    // from the object's origin.
    const btTransform ownFrame(frame, ToBullet(_anchor - own->_centerOfMassLocal));
    const Vector3 connectedCom = connected ? connected->_centerOfMassLocal : Vector3(0);
    // The rest rotation makes both frames coincide in the rest pose, so the joint angles start
    // from zero there.
    const btTransform connectedFrame(ToBullet(_restRelativeRotation) * frame, ToBullet(_connectedAnchor - connectedCom));
    btRigidBody& other = connected ? connected->Native() : btTypedConstraint::getFixedBody();
    _constraint = std::make_unique<JointConstraint>(own->Native(), other, ownFrame, connectedFrame);
    // Bullet's flag disables collisions between the linked bodies, hence the negation.
    World::Instance().Bullet().addConstraint(_constraint.get(), !_enableCollision);
    _attachedBody = own;
    _attachedConnected = connected;
    return true;
}

void ConfigurableJoint::Detach() {
    if (!_constraint) return;
    // Bullet keeps a raw pointer, so the constraint must leave the world before it is freed.
    if (World::Exists()) World::Instance().Bullet().removeConstraint(_constraint.get());
    _constraint.reset();
    _attachedBody = nullptr;
    _attachedConnected = nullptr;
}

void ConfigurableJoint::PushSettings() {
    JointSettings& s = _constraint->settings;
    for (int i = 0; i < 3; ++i) s.motion[i] = _angularMotion[i];
    // The limits bound the same angles as the target, which is the inverse of the body's rotation.
    s.twistMin = -_highAngularXLimit * Deg2Rad;
    // Negation swaps the ends: low -20 and high 70 degrees become a twist range of -70 to 20.
    s.twistMax = -_lowAngularXLimit * Deg2Rad;
    // The sign is dropped because the constraint uses this as a range from -swing to +swing, which
    // a negative value would turn inside out.
    s.swingY = std::abs(_angularYLimit) * Deg2Rad;
    s.swingZ = std::abs(_angularZLimit) * Deg2Rad;
    s.drive = _slerpDrive;
    s.target = ToBullet(glm::inverse(_targetRotation));
    s.massScale = _massScale;
    s.connectedMassScale = _connectedMassScale;
}

void ConfigurableJoint::ReadFeedback() {
    const btJointFeedback& f = _constraint->feedback;
    // Body A is this joint's own body, since Attach passes it first.
    _currentForce = FromBullet(f.m_appliedForceBodyA);
    // The torque through the angular rows alone: the anchor's lever arm carries the rest.
    _currentTorque = FromBullet(f.m_appliedTorqueBodyA - _constraint->OwnLeverArm().cross(f.m_appliedForceBodyA));
}

bool ConfigurableJoint::ExceedsBreakLimits() const {
    // A load equal to the threshold counts as a break, while the infinite defaults are out of
    // reach of any finite load.
    return glm::length(_currentForce) >= _breakForce || glm::length(_currentTorque) >= _breakTorque;
}

void ConfigurableJoint::Break() {
    // From here on Attach returns false, so the constraint is not rebuilt.
    _broken = true;
    Detach();
}

}  // namespace runtime::physics
