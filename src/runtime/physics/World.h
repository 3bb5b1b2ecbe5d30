#pragma once
// The physics world: a Bullet discrete-dynamics world stepped only by hand (never by the frame
// loop), one fixed step at a time. A step runs, top to bottom: bodies follow moved transforms,
// drag, the solver step, transforms follow bodies, joint breaks are found, then collision-begin
// and joint-break notifications are dispatched (in that order) on the calling thread.
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"

#include <cstdint>
#include <memory>
#include <vector>

class btDiscreteDynamicsWorld;

namespace runtime::physics {

class Collider;
class ConfigurableJoint;
class LayerRules;
class RigidBody;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The live world (owned by the application).
    static World& Instance();
    static bool Exists() { return s_instance != nullptr; }

    /// Advances the simulation by exactly `timeStep` seconds in one solver step.
    void Step(float timeStep);
    /// Gravity, m/s².
    Vector3 Gravity() const;
    void SetGravity(Vector3 gravity);
    /// Number of steps taken since creation.
    long StepCount() const { return _stepCount; }

    LayerRules& Rules();
    btDiscreteDynamicsWorld& Bullet();

    // Registration by the components themselves.
    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    void Add(ConfigurableJoint& joint);
    void Remove(ConfigurableJoint& joint);
    void Add(Collider& staticCollider);
    void Remove(Collider& staticCollider);
    /// A fresh id for a collision object, never reused.
    std::uint32_t NextObjectId() { return ++_lastObjectId; }

private:
    struct Impl;
    void PrepareStep(float timeStep);
    void FinishStep();
    void DispatchJointBreaks(const std::vector<Ref<ConfigurableJoint>>& broken);

    std::unique_ptr<Impl> _impl;
    std::vector<RigidBody*> _bodies;
    std::vector<ConfigurableJoint*> _joints;
    std::vector<Collider*> _staticColliders;
    long _stepCount = 0;
    std::uint32_t _lastObjectId = 0;
    static World* s_instance;
};

}  // namespace runtime::physics
