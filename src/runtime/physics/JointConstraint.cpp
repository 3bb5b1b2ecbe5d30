#include "runtime/physics/JointConstraint.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cmath>

namespace runtime::physics {

namespace {

// Limit rows switch on this close to a bound and then only stop the approach (rad).
constexpr btScalar kLimitMargin = 0.05f;

void SetAngularRow(btTypedConstraint::btConstraintInfo2* info, int row, const btVector3& axis, btScalar velocity,
                   btScalar lower, btScalar upper, btScalar cfm) {
    const int s = row * info->rowskip;
    for (int i = 0; i < 3; ++i) {
        info->m_J1angularAxis[s + i] = axis[i];
        info->m_J2angularAxis[s + i] = -axis[i];
    }
    info->m_constraintError[s] = velocity;
    info->m_lowerLimit[s] = lower;
    info->m_upperLimit[s] = upper;
    info->cfm[s] = cfm;
}

btScalar Wrap(btScalar angle) { return std::remainder(angle, SIMD_2_PI); }

}  // namespace

JointConstraint::JointConstraint(btRigidBody& own, btRigidBody& connected, const btTransform& ownFrame,
                                 const btTransform& connectedFrame)
    : btTypedConstraint(D6_SPRING_2_CONSTRAINT_TYPE, own, connected), _ownFrame(ownFrame), _connectedFrame(connectedFrame) {
    setJointFeedback(&feedback);
}

btVector3 JointConstraint::OwnLeverArm() const { return m_rbA.getCenterOfMassTransform().getBasis() * _ownFrame.getOrigin(); }

void JointConstraint::ComputeState() {
    const btQuaternion own = m_rbA.getOrientation() * _ownFrame.getRotation();
    const btQuaternion connected = m_rbB.getOrientation() * _connectedFrame.getRotation();
    btQuaternion relative = connected.inverse() * own;
    if (relative.w() < 0) relative = -relative;

    // relative = swing · twist, the twist about the own frame's X axis.
    btQuaternion twist(relative.x(), 0, 0, relative.w());
    if (twist.length2() < 1e-12f) twist = btQuaternion::getIdentity();
    twist.normalize();
    const btQuaternion swing = relative * twist.inverse();
    _state.angle[0] = Wrap(2 * std::atan2(twist.x(), twist.w()));
    _state.angle[1] = Wrap(2 * std::atan2(swing.y(), swing.w()));
    _state.angle[2] = Wrap(2 * std::atan2(swing.z(), swing.w()));

    const btMatrix3x3 ownBasis(own), connectedBasis(connected);
    _state.twistAxis = ownBasis.getColumn(0);
    _state.swingAxisY = connectedBasis.getColumn(1);
    _state.swingAxisZ = connectedBasis.getColumn(2);

    // The rotation that takes the own frame onto the target, as a world rotation vector.
    btQuaternion error = (connected * settings.target) * own.inverse();
    if (error.w() < 0) error = -error;
    const btVector3 v(error.x(), error.y(), error.z());
    const btScalar s = v.length();
    _state.driveError = s > 1e-9f ? v * (2 * std::atan2(s, error.w()) / s) : btVector3(0, 0, 0);
}

int JointConstraint::LimitRowCount(int axis) const {
    switch (settings.motion[axis]) {
        case JointMotion::Free: return 0;
        case JointMotion::Locked: return 1;
        case JointMotion::Limited: break;
    }
    const btScalar lo = axis == 0 ? settings.twistMin : -(axis == 1 ? settings.swingY : settings.swingZ);
    const btScalar hi = axis == 0 ? settings.twistMax : -lo;
    if (hi - lo < 1e-4f) return 1;
    const btScalar v = _state.angle[axis];
    return (v < lo + kLimitMargin ? 1 : 0) + (v > hi - kLimitMargin ? 1 : 0);
}

int JointConstraint::AddLimitRows(btConstraintInfo2* info, int row, int axis, const btVector3& worldAxis) const {
    const btScalar v = _state.angle[axis];
    const btScalar correct = info->fps * info->erp;  // Baumgarte rate for a violated bound, 1/s
    if (settings.motion[axis] == JointMotion::Free) return row;
    if (settings.motion[axis] == JointMotion::Locked) {
        SetAngularRow(info, row, worldAxis, -v * correct, -SIMD_INFINITY, SIMD_INFINITY, 0);
        return row + 1;
    }
    const btScalar lo = axis == 0 ? settings.twistMin : -(axis == 1 ? settings.swingY : settings.swingZ);
    const btScalar hi = axis == 0 ? settings.twistMax : -lo;
    if (hi - lo < 1e-4f) {
        SetAngularRow(info, row, worldAxis, (lo - v) * correct, -SIMD_INFINITY, SIMD_INFINITY, 0);
        return row + 1;
    }
    // Inside the bound the row only forbids reaching it within this step; past it, it pushes back.
    if (v < lo + kLimitMargin) {
        const btScalar gap = lo - v;
        SetAngularRow(info, row++, worldAxis, gap > 0 ? gap * correct : gap * info->fps, 0, SIMD_INFINITY, 0);
    }
    if (v > hi - kLimitMargin) {
        const btScalar gap = hi - v;
        SetAngularRow(info, row++, worldAxis, gap < 0 ? gap * correct : gap * info->fps, -SIMD_INFINITY, 0, 0);
    }
    return row;
}

void JointConstraint::getInfo1(btConstraintInfo1* info) {
    ComputeState();
    const JointDrive& d = settings.drive;
    const bool driven = (d.PositionSpring > 0 || d.PositionDamper > 0) && d.MaximumForce > 0;
    info->m_numConstraintRows = 3 + LimitRowCount(0) + LimitRowCount(1) + LimitRowCount(2) + (driven ? 3 : 0);
    info->nub = 0;
}

void JointConstraint::getInfo2(btConstraintInfo2* info) {
    const btTransform& a = m_rbA.getCenterOfMassTransform();
    const btTransform& b = m_rbB.getCenterOfMassTransform();
    const int skip = info->rowskip;

    // Point to point: the two anchors move together.
    const btVector3 armA = a.getBasis() * _ownFrame.getOrigin();
    const btVector3 armB = b.getBasis() * _connectedFrame.getOrigin();
    const btVector3 gap = (b.getOrigin() + armB) - (a.getOrigin() + armA);
    for (int r = 0; r < 3; ++r) {
        btVector3 unit(0, 0, 0);
        unit[r] = 1;
        const btVector3 angA = armA.cross(unit), angB = armB.cross(unit);
        for (int i = 0; i < 3; ++i) {
            info->m_J1linearAxis[r * skip + i] = unit[i];
            info->m_J2linearAxis[r * skip + i] = -unit[i];
            info->m_J1angularAxis[r * skip + i] = angA[i];
            info->m_J2angularAxis[r * skip + i] = -angB[i];
        }
        info->m_constraintError[r * skip] = info->fps * info->erp * gap[r];
    }

    int row = 3;
    row = AddLimitRows(info, row, 0, _state.twistAxis);
    row = AddLimitRows(info, row, 1, _state.swingAxisY);
    row = AddLimitRows(info, row, 2, _state.swingAxisZ);

    const JointDrive& d = settings.drive;
    if ((d.PositionSpring > 0 || d.PositionDamper > 0) && d.MaximumForce > 0) {
        const btScalar h = 1 / info->fps;
        const btScalar stiffness = h * d.PositionSpring + d.PositionDamper;  // hk + d
        const btScalar rate = d.PositionSpring / stiffness;                  // (ERP / h), 1/s
        const btScalar compliance = 1 / (h * stiffness);                     // CFM, rad/s per N·m·s
        const btScalar bound = std::isfinite(d.MaximumForce) ? d.MaximumForce * h : SIMD_INFINITY;
        for (int i = 0; i < 3; ++i) {
            btVector3 axis(0, 0, 0);
            axis[i] = 1;
            // A negative CFM marks the row as soft for SoftRowSolver, which scales it properly.
            SetAngularRow(info, row++, axis, rate * _state.driveError[i], -bound, bound, -compliance);
        }
    }
}

}  // namespace runtime::physics
