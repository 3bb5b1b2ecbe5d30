#pragma once
// A dynamic (or kinematic) rigid body on an object. Its colliders are the colliders on the same
// object and on child objects that carry no body of their own. After every physics step the
// object's transform follows the body; moving the transform between steps teleports the body.
#include "runtime/core/Component.h"
#include "runtime/core/Math.h"
#include "runtime/physics/ForceMode.h"

#include <memory>
#include <vector>

class btRigidBody;

namespace runtime::physics {

class Collider;
class PoseCache;
class World;

class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    float Mass() const;                           ///< kg
    void SetMass(float kilograms);
    Vector3 Position() const;                     ///< the object's world position, m
    void SetPosition(Vector3 metres);             ///< teleports the body, no interpolation
    Quaternion Rotation() const;                  ///< the object's world rotation
    void SetRotation(Quaternion rotation);        ///< turns the body at once
    Vector3 Velocity() const;                     ///< centre-of-mass velocity, m/s
    void SetVelocity(Vector3 metresPerSecond);
    Vector3 AngularVelocity() const;              ///< world frame, rad/s
    void SetAngularVelocity(Vector3 radiansPerSecond);
    Vector3 WorldCenterOfMass() const;            ///< m
    Vector3 GetPointVelocity(Vector3 worldPoint) const;  ///< m/s

    /// Linear drag, 1/s: each step v ← v·max(0, 1 − drag·h).
    float Drag() const { return _drag; }
    void SetDrag(float perSecond) { _drag = perSecond; }
    /// Angular drag, 1/s: each step ω ← ω·max(0, 1 − drag·h).
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float perSecond) { _angularDrag = perSecond; }
    /// Angular speed cap, rad/s (7 by default).
    float MaxAngularVelocity() const { return _maxAngularVelocity; }
    void SetMaxAngularVelocity(float radiansPerSecond) { _maxAngularVelocity = radiansPerSecond; }

    /// Kinematic bodies are moved only by SetPosition/SetRotation (or their transform).
    bool IsKinematic() const { return _kinematic; }
    void SetIsKinematic(bool kinematic);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);

    /// The colliders that make up the body's shape.
    const std::vector<Collider*>& Colliders() const { return _colliders; }
    /// Rebuilds the shape, mass distribution and centre of mass after a collider change.
    void RefreshShape();
    btRigidBody& Native() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class World;
    friend class ConfigurableJoint;
    friend class ContactReporter;
    struct Parts;
    void RefreshAncestorShape();
    void PushTransformToBody();
    void PullTransformFromBody(PoseCache& poses);
    bool TransformMovedSinceSync(PoseCache& poses) const;
    void ApplyDrag(float timeStep);
    void ClampAngularVelocity();
    void UpdateMassProperties();
    void UpdateFlags();

    std::unique_ptr<Parts> _native;
    std::vector<Collider*> _colliders;
    Vector3 _centerOfMassLocal{0, 0, 0};  // in the object's frame, m
    Vector3 _syncedPosition{0, 0, 0};
    Quaternion _syncedRotation{1, 0, 0, 0};
    Vector3 _preStepVelocity{0, 0, 0};
    float _mass = 1;
    float _drag = 0;
    float _angularDrag = 0.05f;
    float _maxAngularVelocity = 7;
    bool _kinematic = false;
    bool _useGravity = true;
    bool _inWorld = false;
};

}  // namespace runtime::physics
