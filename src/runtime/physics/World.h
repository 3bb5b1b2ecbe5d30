#pragma once
// The physics world: a Bullet discrete-dynamics world stepped only by hand (never by the frame
// loop), one fixed step at a time.
#include "runtime/core/Math.h"

#include <memory>

class btDiscreteDynamicsWorld;

namespace runtime::physics {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The live world (owned by the application).
    static World& Instance();

    /// Advances the simulation by exactly `timeStep` seconds in one solver step.
    void Step(float timeStep);
    /// Gravity, m/s².
    Vector3 Gravity() const;
    void SetGravity(Vector3 gravity);
    /// Number of steps taken since creation.
    long StepCount() const { return _stepCount; }

    btDiscreteDynamicsWorld& Bullet();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    long _stepCount = 0;
    static World* s_instance;
};

}  // namespace runtime::physics
