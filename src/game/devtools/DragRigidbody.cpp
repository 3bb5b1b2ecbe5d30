#include "game/devtools/DragRigidbody.h"

#include "game/devtools/GizmoBar.h"
#include "game/frame/Clock.h"
#include "runtime/core/Object.h"
#include "runtime/input/Input.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/RigidBody.h"
#include "runtime/render/Camera.h"

#include <limits>

namespace Ragdolls::Testing {

using Engine::Clock;
using runtime::Vector3;
using runtime::input::Input;

void DragRigidbody::OnAwake() { Cam = GetObject().GetComponent<runtime::render::Camera>(); }

void DragRigidbody::OnEnable() {
    _onUpdate = Clock::OnUpdate.Add([this] { OnUpdate(); });
    _onPhysics = Clock::OnPrePhysics.Add([this](float step) { OnPhysics(step); });
}

void DragRigidbody::OnDisable() {
    Clock::OnUpdate.Remove(_onUpdate);
    Clock::OnPrePhysics.Remove(_onPhysics);
}

bool DragRigidbody::Grab(runtime::Vector2 screenPoint) {
    const runtime::render::Ray ray = Cam->ScreenPointToRay(screenPoint);
    const auto hit = runtime::physics::Physics::Raycast(ray.Origin, ray.Direction,
                                                        std::numeric_limits<float>::infinity(), Layers);
    if (!hit || !hit->rigidbody) return false;
    Body = hit->rigidbody;
    Distance = glm::length(hit->point - Cam->GetTransform().Position());
    PinPoint = Body->GetTransform().InverseTransformPoint(hit->point);
    return true;
}

void DragRigidbody::OnUpdate() {
    if (!Cam) return;
    if (Input::GetMouseButtonDown(0)) Grab(Input::MousePosition());
    if (Input::GetMouseButtonUp(0)) Body = nullptr;
}

void DragRigidbody::OnPhysics(float /*timeStep*/) {
    if (!Body || !Cam) return;
    const runtime::render::Ray ray = Cam->ScreenPointToRay(Input::MousePosition());
    _targetPos = Cam->GetTransform().Position() + ray.Direction * Distance;
    _pin = Body->GetTransform().TransformPoint(PinPoint);
    Body->SetVelocity(Body->Velocity() * 0.5f);
    Body->AddForceAtPosition((_targetPos - _pin) * Strength * 1000.0f, _pin);
    DrawGizmoBar(_targetPos, _pin, 0.05f, {1, 1, 1, 1});  // the rope
}

}  // namespace Ragdolls::Testing
