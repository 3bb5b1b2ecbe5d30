#pragma once
// The Bullet constraint behind ConfigurableJoint: three point-to-point rows keep the anchors
// together, limit rows bound the twist and swing angles, and three soft rows pull the relative
// rotation toward the drive target. The soft rows are an implicit spring-damper: their error
// reduction is hk/(hk+d) and their compliance 1/(h(hk+d)), which SoftRowSolver folds into the
// row's effective mass, so any stiffness stays stable at the fixed step.
#include "runtime/physics/JointDrive.h"

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include <LinearMath/btAlignedObjectArray.h>

#include <array>
#include <utility>

namespace runtime::physics {

struct JointSettings {
    JointMotion motion[3] = {JointMotion::Free, JointMotion::Free, JointMotion::Free};
    float twistMin = 0, twistMax = 0;  // bounds of the body's twist relative to its parent, rad
    float swingY = 0, swingZ = 0;      // symmetric swing bounds, rad
    JointDrive drive;
    btQuaternion target = btQuaternion::getIdentity();  // wanted rotation of the own frame in the connected frame
    float massScale = 1, connectedMassScale = 1;          // inverse-mass and inertia scales as this joint sees the bodies
};

class JointConstraint : public btTypedConstraint {
public:
    /// Frames are in each body's centre-of-mass frame; `connected` may be the fixed world body.
    JointConstraint(btRigidBody& own, btRigidBody& connected, const btTransform& ownFrame, const btTransform& connectedFrame);

    JointSettings settings;
    btJointFeedback feedback;
    /// Each row's impulse in the last step (N·s or N·m·s), to warm-start the next one.
    btAlignedObjectArray<btScalar> rowImpulses;

    /// The constraint as a JointConstraint, or nullptr when it is another kind.
    static JointConstraint* Upcast(btTypedConstraint* constraint);

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }
    /// The pivot on the own body, relative to its centre of mass, world frame (m).
    btVector3 OwnLeverArm() const;

private:
    struct AngularState {
        btVector3 twistAxis, swingAxisY, swingAxisZ;  // world
        std::array<btScalar, 3> angle;              // twist, swing y, swing z (rad)
        btVector3 driveError;                       // world rotation vector toward the target (rad)
    };
    // The drive target held inside the bounds. Targets change far less often than steps come,
    // so it is only worked out again when the target or a bound changes (compared bit for bit).
    struct HeldTarget {
        btQuaternion target;
        std::array<std::pair<btScalar, btScalar>, 3> bounds;
        btQuaternion held;
        bool made = false;
    };
    void ComputeState();
    const btQuaternion& HeldDriveTarget();
    std::pair<btScalar, btScalar> Bounds(int axis) const;  // of angle[axis], rad
    int LimitRowCount(int axis) const;
    bool Driven() const;
    int AddDriveRows(btConstraintInfo2* info, int row) const;
    int AddLimitRows(btConstraintInfo2* info, int row, int axis, const btVector3& worldAxis) const;
    void AddPointRows(btConstraintInfo2* info, int row) const;

    btTransform _ownFrame, _connectedFrame;
    AngularState _state;
    HeldTarget _heldTarget;
};

}  // namespace runtime::physics
