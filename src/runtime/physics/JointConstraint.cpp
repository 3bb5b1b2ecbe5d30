#include "runtime/physics/JointConstraint.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>

namespace runtime::physics {

namespace {

// Marks our constraints among Bullet's (user constraint type).
constexpr int kJointConstraintType = 0x4a4e5431;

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

// A rotation as swing · twist (twist about X), told by its twist angle and the swing's angles
// about Y and Z (rad). FromAngles is the exact inverse of Angles.
std::array<btScalar, 3> Angles(btQuaternion q) {
    if (q.w() < 0) q = -q;
    btQuaternion twist(q.x(), 0, 0, q.w());
    if (twist.length2() < 1e-12f) twist = btQuaternion::getIdentity();
    twist.normalize();
    const btQuaternion swing = q * twist.inverse();
    return {Wrap(2 * std::atan2(twist.x(), twist.w())), Wrap(2 * std::atan2(swing.y(), swing.w())),
            Wrap(2 * std::atan2(swing.z(), swing.w()))};
}

btQuaternion FromAngles(const std::array<btScalar, 3>& a) {
    const btScalar ty = std::tan(a[1] / 2), tz = std::tan(a[2] / 2);
    const btScalar w = 1 / std::sqrt(1 + ty * ty + tz * tz);
    return btQuaternion(0, w * ty, w * tz, w) * btQuaternion(std::sin(a[0] / 2), 0, 0, std::cos(a[0] / 2));
}

}  // namespace

JointConstraint::JointConstraint(btRigidBody& own, btRigidBody& connected, const btTransform& ownFrame,
                                 const btTransform& connectedFrame)
    : btTypedConstraint(D6_SPRING_2_CONSTRAINT_TYPE, own, connected), _ownFrame(ownFrame), _connectedFrame(connectedFrame) {
    setJointFeedback(&feedback);
    setUserConstraintType(kJointConstraintType);
}

JointConstraint* JointConstraint::Upcast(btTypedConstraint* constraint) {
    return constraint && constraint->getUserConstraintType() == kJointConstraintType ? static_cast<JointConstraint*>(constraint)
                                                                                   : nullptr;
}

btVector3 JointConstraint::OwnLeverArm() const { return m_rbA.getCenterOfMassTransform().getBasis() * _ownFrame.getOrigin(); }

void JointConstraint::ComputeState() {
    const btQuaternion own = m_rbA.getOrientation() * _ownFrame.getRotation();
    const btQuaternion connected = m_rbB.getOrientation() * _connectedFrame.getRotation();
    _state.angle = Angles(connected.inverse() * own);

    const btMatrix3x3 ownBasis(own), connectedBasis(connected);
    _state.twistAxis = ownBasis.getColumn(0);
    _state.swingAxisY = connectedBasis.getColumn(1);
    _state.swingAxisZ = connectedBasis.getColumn(2);

    // The rotation that takes the own frame onto the target, as a world rotation vector.
    btQuaternion error = (connected * HeldDriveTarget()) * own.inverse();
    if (error.w() < 0) error = -error;
    const btVector3 v(error.x(), error.y(), error.z());
    const btScalar s = v.length();
    _state.driveError = s > 1e-9f ? v * (2 * std::atan2(s, error.w()) / s) : btVector3(0, 0, 0);
}

const btQuaternion& JointConstraint::HeldDriveTarget() {
    HeldTarget& memo = _heldTarget;
    const std::array<std::pair<btScalar, btScalar>, 3> bounds{Bounds(0), Bounds(1), Bounds(2)};
    const auto sameBits = [](btScalar a, btScalar b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); };
    bool same = memo.made;
    for (int i = 0; i < 4 && same; ++i) same = sameBits(memo.target[i], settings.target[i]);
    for (int axis = 0; axis < 3 && same; ++axis)
        same = sameBits(memo.bounds[axis].first, bounds[axis].first) && sameBits(memo.bounds[axis].second, bounds[axis].second);
    if (same) return memo.held;
    // A target beyond a limit is pulled back onto it, so drive and limit rows never fight over the pose.
    std::array<btScalar, 3> angles = Angles(settings.target);
    for (int axis = 0; axis < 3; ++axis) angles[axis] = std::clamp(angles[axis], bounds[axis].first, bounds[axis].second);
    memo = {settings.target, bounds, FromAngles(angles), true};
    return memo.held;
}

std::pair<btScalar, btScalar> JointConstraint::Bounds(int axis) const {
    switch (settings.motion[axis]) {
        case JointMotion::Free: return {-SIMD_PI, SIMD_PI};
        case JointMotion::Locked: return {0, 0};
        case JointMotion::Limited: break;
    }
    if (axis == 0) return {settings.twistMin, settings.twistMax};
    const btScalar swing = axis == 1 ? settings.swingY : settings.swingZ;
    return {-swing, swing};
}

int JointConstraint::LimitRowCount(int axis) const {
    if (settings.motion[axis] == JointMotion::Free) return 0;
    const auto [lo, hi] = Bounds(axis);
    if (hi - lo < 1e-4f) return 1;
    const btScalar v = _state.angle[axis];
    return (v < lo + kLimitMargin ? 1 : 0) + (v > hi - kLimitMargin ? 1 : 0);
}

int JointConstraint::AddLimitRows(btConstraintInfo2* info, int row, int axis, const btVector3& worldAxis) const {
    const btScalar v = _state.angle[axis];
    const btScalar correct = info->fps * info->erp;  // Baumgarte rate for a violated bound, 1/s
    if (settings.motion[axis] == JointMotion::Free) return row;
    const auto [lo, hi] = Bounds(axis);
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
    info->m_numConstraintRows = 3 + LimitRowCount(0) + LimitRowCount(1) + LimitRowCount(2) + (Driven() ? 3 : 0);
    info->nub = 0;
}

void JointConstraint::getInfo2(btConstraintInfo2* info) {
    // The rows go soft to hard: Gauss-Seidel satisfies the rows it visits last best, and an
    // anchor that comes apart is the worst error a ragdoll can show.
    int row = AddDriveRows(info, 0);
    row = AddLimitRows(info, row, 0, _state.twistAxis);
    row = AddLimitRows(info, row, 1, _state.swingAxisY);
    row = AddLimitRows(info, row, 2, _state.swingAxisZ);
    AddPointRows(info, row);
}

int JointConstraint::AddDriveRows(btConstraintInfo2* info, int row) const {
    const JointDrive& d = settings.drive;
    if (!Driven()) return row;
    const btScalar h = 1 / info->fps;
    const btScalar stiffness = h * d.PositionSpring + d.PositionDamper;  // hk + d
    const btScalar rate = d.PositionSpring / stiffness;                  // ERP / h, 1/s
    const btScalar compliance = 1 / (h * stiffness);                     // CFM, rad/s per N·m·s
    const btScalar bound = std::isfinite(d.MaximumForce) ? d.MaximumForce * h : SIMD_INFINITY;
    for (int i = 0; i < 3; ++i) {
        btVector3 axis(0, 0, 0);
        axis[i] = 1;
        // A negative CFM marks the row as soft for SoftRowSolver, which scales it properly.
        SetAngularRow(info, row++, axis, rate * _state.driveError[i], -bound, bound, -compliance);
    }
    return row;
}

void JointConstraint::AddPointRows(btConstraintInfo2* info, int row) const {
    const btTransform& a = m_rbA.getCenterOfMassTransform();
    const btTransform& b = m_rbB.getCenterOfMassTransform();
    const btVector3 armA = a.getBasis() * _ownFrame.getOrigin();
    const btVector3 armB = b.getBasis() * _connectedFrame.getOrigin();
    const btVector3 gap = (b.getOrigin() + armB) - (a.getOrigin() + armA);
    for (int r = 0; r < 3; ++r, ++row) {
        btVector3 unit(0, 0, 0);
        unit[r] = 1;
        const btVector3 angA = armA.cross(unit), angB = armB.cross(unit);
        const int s = row * info->rowskip;
        for (int i = 0; i < 3; ++i) {
            info->m_J1linearAxis[s + i] = unit[i];
            info->m_J2linearAxis[s + i] = -unit[i];
            info->m_J1angularAxis[s + i] = angA[i];
            info->m_J2angularAxis[s + i] = -angB[i];
        }
        info->m_constraintError[s] = info->fps * info->erp * gap[r];
    }
}

bool JointConstraint::Driven() const {
    const JointDrive& d = settings.drive;
    return (d.PositionSpring > 0 || d.PositionDamper > 0) && d.MaximumForce > 0;
}

}  // namespace runtime::physics
