/*
 * Creates ready-made physics objects and advances the world by hand in fixed steps. The builders
 * place an object, give it a collider and, for moving bodies, a RigidBody, then return a reference
 * to a component, which is usable only while its object lives. Recorder is added to such an object
 * and keeps what the callbacks deliver for the test to check afterwards.
 */
#pragma once
// Small builders for physics tests: bodies with one collider, static boxes and fixed stepping.
#include "fixtures/HeadlessApp.h"
#include "runtime/core/Object.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/CapsuleCollider.h"
#include "runtime/physics/Collision.h"
#include "runtime/physics/ConfigurableJoint.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/RigidBody.h"
#include "runtime/physics/SphereCollider.h"
#include "runtime/physics/World.h"

#include <cmath>
#include <vector>

namespace physics_test {

using namespace runtime;
using namespace runtime::physics;

// In seconds, so 100 steps make one simulated second.
inline constexpr float kStep = 0.01f;

inline void Steps(int count) {
    // Steps only the physics world and runs no application frame; tests that destroy objects call
    // app.Frames as well.
    for (int i = 0; i < count; ++i) World::Instance().Step(kStep);
}

inline Object& Place(const char* name, Vector3 position, Transform* parent = nullptr) {
    Object& o = Object::Create(name, parent);
    // Set after parenting and in world space, so callers pass world coordinates for children too.
    o.GetTransform().SetPosition(position);
    return o;
}

inline BoxCollider& StaticBox(Vector3 centre, Vector3 size, int layer = 0) {
    Object& o = Place("static box", centre);
    o.SetLayer(layer);
    auto& box = o.AddComponent<BoxCollider>();
    // Full edge lengths, not half extents: height 1 around y = -0.5 reaches up to y = 0. No
    // RigidBody is added, which leaves the box static.
    box.SetSize(size);
    return box;
}

inline RigidBody& SphereBody(Vector3 position, float radius = 0.25f, float mass = 1) {
    Object& o = Place("sphere", position);
    o.AddComponent<SphereCollider>().SetRadius(radius);
    auto& body = o.AddComponent<RigidBody>();
    body.SetMass(mass);
    return body;
}

/// A capsule along the object's y axis with its top end at the object's origin.
inline RigidBody& HangingCapsule(const char* name, Vector3 top, float length, float mass, Transform* parent = nullptr) {
    Object& o = Place(name, top, parent);
    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.05f);
    capsule.SetHeight(length);
    // Shifts the capsule down by half its length: for 0.6 the centre is at -0.3 and the shape
    // spans 0 to -0.6.
    capsule.SetCenter({0, -length / 2, 0});
    auto& body = o.AddComponent<RigidBody>();
    body.SetMass(mass);
    return body;
}

/// Collects collision begins and joint breaks on its object.
class Recorder : public Component, public ICollisionHandler, public IJointBreakHandler {
public:
    // Stores a copy, so a test can look at the collision after the callback has returned.
    void OnCollisionEnter(const Collision& collision) override { Begins.push_back(collision); }
    void OnJointBreak(float breakForce) override { Breaks.push_back(breakForce); }
    std::vector<Collision> Begins;
    std::vector<float> Breaks;
};

inline float AngleDegrees(Quaternion a, Quaternion b) { return runtime::Angle(a, b); }

}  // namespace physics_test
