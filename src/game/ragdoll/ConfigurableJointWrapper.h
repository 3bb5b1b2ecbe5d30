#pragma once
// Drives one body part's joint: turns a requested local rotation of the bone into the joint's
// drive target, and exposes the joint's strength, limits, break force and connected-mass scale.
// Every operation tolerates a broken joint: reads give 0 / false, writes do nothing.
#include "runtime/core/Component.h"
#include "runtime/core/Math.h"

namespace runtime::physics {
class ConfigurableJoint;
class RigidBody;
}  // namespace runtime::physics

namespace Ragdolls::Engine::Physics {

class ConfigurableJointWrapper : public runtime::Component {
public:
    runtime::Quaternion WorldToJoint{1, 0, 0, 0};  ///< joint axis frame, set when enabled
    runtime::Quaternion JointToWorld{1, 0, 0, 0};  ///< inverse of WorldToJoint
    runtime::Quaternion StartRotation{1, 0, 0, 0}; ///< local rotation when enabled (rest pose)

    runtime::physics::RigidBody* Body();
    /// The joint when it is alive and unbroken, else nullptr.
    runtime::physics::ConfigurableJoint* Joint();

    /// Slerp drive's maximum force, N·m; spring and damper are kept on write.
    float Strength();
    void SetStrength(float newtonMetres);
    /// All three angular motions limited (true) or free (false).
    bool UseLimits();
    void SetUseLimits(bool limited);
    float BreakForce();  ///< N
    void SetBreakForce(float newtons);
    float ConnectedMassScale();
    void SetConnectedMassScale(float scale);

    /// Drives the body toward the local rotation `target` (relative to its parent object).
    void SetRotation(runtime::Quaternion target);

protected:
    void OnEnable() override;

private:
    runtime::Ref<runtime::physics::RigidBody> _body;
    runtime::Ref<runtime::physics::ConfigurableJoint> _joint;
};

}  // namespace Ragdolls::Engine::Physics
