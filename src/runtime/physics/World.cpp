#include "runtime/physics/World.h"

#include <btBulletDynamicsCommon.h>

#include <stdexcept>

namespace runtime::physics {

World* World::s_instance = nullptr;

struct World::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

World::World() : _impl(std::make_unique<Impl>()) {
    _impl->world.setGravity(btVector3(0, -9.81f, 0));
    s_instance = this;
}

World::~World() {
    if (s_instance == this) s_instance = nullptr;
}

World& World::Instance() {
    if (!s_instance) throw std::logic_error("no physics World: create an Application first");
    return *s_instance;
}

void World::Step(float timeStep) {
    // One substep of exactly timeStep: the caller owns the fixed-step schedule.
    _impl->world.stepSimulation(timeStep, 0, timeStep);
    ++_stepCount;
}

Vector3 World::Gravity() const {
    const btVector3 g = _impl->world.getGravity();
    return {g.x(), g.y(), g.z()};
}

void World::SetGravity(Vector3 gravity) { _impl->world.setGravity(btVector3(gravity.x, gravity.y, gravity.z)); }

btDiscreteDynamicsWorld& World::Bullet() { return _impl->world; }

}  // namespace runtime::physics
