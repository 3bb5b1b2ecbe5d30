#pragma once
// A six-degree-of-freedom joint from this object's body to ConnectedBody (the world when empty).
// Linear motion is always locked: the anchor points stay together. Angular motion is described
// in the joint frame: X along Axis, Y along SecondaryAxis (made orthogonal), Z = X × Y; each is
// Locked, Limited or Free, and a slerp drive pulls the body toward TargetRotation.
//
// TargetRotation follows the convention: identity holds the relative rotation the two bodies had
// when the joint was configured (enabled, or given a new ConnectedBody); a target T makes the
// body settle where (joint-frame rotation from rest) = T⁻¹. Angular limits bound the same angles
// the target uses (a twist about X, then a swing whose Y and Z parts are bounded separately),
// and a target beyond a limit is driven to the limit.
//
// When the force the joint transmits exceeds BreakForce (or its torque BreakTorque) in a step, the
// joint is disabled, OnJointBreak(breakForce) is raised on its object's IJointBreakHandler
// components after the step, and the component is destroyed at the end of the frame.
#include "runtime/core/Component.h"
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"
#include "runtime/physics/JointDrive.h"

#include <limits>
#include <memory>

namespace runtime::physics {

class RigidBody;
class JointConstraint;

class ConfigurableJoint : public Component {
public:
    ConfigurableJoint();
    ~ConfigurableJoint() override;

    RigidBody* ConnectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(RigidBody* body);
    /// The joint point in this object's frame, m.
    Vector3 Anchor() const { return _anchor; }
    void SetAnchor(Vector3 metres);
    /// The joint point in the connected body's object frame (world frame without one), m.
    Vector3 ConnectedAnchor() const { return _connectedAnchor; }
    void SetConnectedAnchor(Vector3 metres);
    /// When true (default) ConnectedAnchor is computed from Anchor whenever the joint is configured.
    bool AutoConfigureConnectedAnchor() const { return _autoConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool automatic);

    /// Primary (X) and secondary (Y) joint axes in this object's frame.
    Vector3 Axis() const { return _axis; }
    void SetAxis(Vector3 axis);
    Vector3 SecondaryAxis() const { return _secondaryAxis; }
    void SetSecondaryAxis(Vector3 axis);

    JointMotion AngularXMotion() const { return _angularMotion[0]; }
    JointMotion AngularYMotion() const { return _angularMotion[1]; }
    JointMotion AngularZMotion() const { return _angularMotion[2]; }
    void SetAngularXMotion(JointMotion motion) { _angularMotion[0] = motion; }
    void SetAngularYMotion(JointMotion motion) { _angularMotion[1] = motion; }
    void SetAngularZMotion(JointMotion motion) { _angularMotion[2] = motion; }
    /// Twist range about X, degrees (low ≤ high).
    float LowAngularXLimit() const { return _lowAngularXLimit; }
    float HighAngularXLimit() const { return _highAngularXLimit; }
    void SetLowAngularXLimit(float degrees) { _lowAngularXLimit = degrees; }
    void SetHighAngularXLimit(float degrees) { _highAngularXLimit = degrees; }
    /// Symmetric swing bounds about Y and Z, degrees.
    float AngularYLimit() const { return _angularYLimit; }
    float AngularZLimit() const { return _angularZLimit; }
    void SetAngularYLimit(float degrees) { _angularYLimit = degrees; }
    void SetAngularZLimit(float degrees) { _angularZLimit = degrees; }

    JointDrive SlerpDrive() const { return _slerpDrive; }
    void SetSlerpDrive(JointDrive drive) { _slerpDrive = drive; }
    /// Drive target in the joint frame (see the convention above).
    Quaternion TargetRotation() const { return _targetRotation; }
    void SetTargetRotation(Quaternion target) { _targetRotation = glm::normalize(target); }

    /// N and N·m; infinite (unbreakable) by default.
    float BreakForce() const { return _breakForce; }
    void SetBreakForce(float newtons) { _breakForce = newtons; }
    float BreakTorque() const { return _breakTorque; }
    void SetBreakTorque(float newtonMetres) { _breakTorque = newtonMetres; }
    /// Scales of the two bodies' inverse mass and inertia as this joint alone sees them (1 by default):
    /// below 1 a body acts heavier in this joint, so the joint moves it less and the other body more.
    float MassScale() const { return _massScale; }
    void SetMassScale(float scale) { _massScale = scale; }
    float ConnectedMassScale() const { return _connectedMassScale; }
    void SetConnectedMassScale(float scale) { _connectedMassScale = scale; }
    /// Whether the two connected bodies collide with each other (false by default).
    bool EnableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool enable);

    /// Force and torque the joint applied to this body in the last step, N and N·m (world frame).
    Vector3 CurrentForce() const { return _currentForce; }
    Vector3 CurrentTorque() const { return _currentTorque; }
    /// True once the joint has broken (the component is then destroyed at the end of the frame).
    bool Broken() const { return _broken; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class World;
    void Configure();
    void ConfigureConnectedAnchor();
    bool Attach();
    void Detach();
    void PushSettings();
    void ReadFeedback();
    bool ExceedsBreakLimits() const;
    void Break();

    std::unique_ptr<JointConstraint> _constraint;
    Ref<RigidBody> _connectedBody;
    Ref<RigidBody> _attachedBody;      // the bodies the live constraint was built between
    Ref<RigidBody> _attachedConnected;
    Vector3 _anchor{0, 0, 0};
    Vector3 _connectedAnchor{0, 0, 0};
    Vector3 _axis{1, 0, 0};
    Vector3 _secondaryAxis{0, 1, 0};
    Quaternion _restRelativeRotation{1, 0, 0, 0};  // connected⁻¹ · own, at configuration
    Quaternion _targetRotation{1, 0, 0, 0};
    JointMotion _angularMotion[3] = {JointMotion::Free, JointMotion::Free, JointMotion::Free};
    float _lowAngularXLimit = 0;
    float _highAngularXLimit = 0;
    float _angularYLimit = 0;
    float _angularZLimit = 0;
    JointDrive _slerpDrive;
    float _breakForce = std::numeric_limits<float>::infinity();
    float _breakTorque = std::numeric_limits<float>::infinity();
    float _massScale = 1;
    float _connectedMassScale = 1;
    Vector3 _currentForce{0, 0, 0};
    Vector3 _currentTorque{0, 0, 0};
    bool _connectsToWorld = true;  // no ConnectedBody was given (not: the given one died)
    bool _autoConnectedAnchor = true;
    bool _enableCollision = false;
    bool _broken = false;
    bool _configured = false;
};

}  // namespace runtime::physics
