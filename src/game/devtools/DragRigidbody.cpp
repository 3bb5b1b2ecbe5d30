/*
 * Turns pointer presses into spring forces on rigid bodies. The per-frame handler starts and ends
 * grips, and the pre-physics handler pulls on those still held, reading the pointer position
 * afresh. The mouse has its own single set of fields, while fingers share four parallel lists in
 * which one index means one grip. Both go through the same Grab and Pull.
 */
#include "game/devtools/DragRigidbody.h"

#include "game/devtools/GizmoBar.h"
#include "game/frame/Clock.h"
#include "runtime/core/Object.h"
#include "runtime/input/Input.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/RigidBody.h"
#include "runtime/render/Camera.h"

#include <algorithm>
#include <limits>

namespace Ragdolls::Testing {

using Engine::Clock;
using runtime::Vector3;
using runtime::input::Input;
using runtime::input::TouchPhase;

void DragRigidbody::OnAwake() { Cam = GetObject().GetComponent<runtime::render::Camera>(); }

void DragRigidbody::OnEnable() {
    _onUpdate = Clock::OnUpdate.Add([this] { OnUpdate(); });
    _onPhysics = Clock::OnPrePhysics.Add([this](float step) { OnPhysics(step); });
}

void DragRigidbody::OnDisable() {
    Clock::OnUpdate.Remove(_onUpdate);
    Clock::OnPrePhysics.Remove(_onPhysics);
}

// Gives nothing when the ray misses or meets a collider without a rigid body. The pin is stored in
// the body's own frame, so it stays on the same spot as the body moves and turns.
std::optional<DragRigidbody::Grip> DragRigidbody::Grab(runtime::Vector2 screenPoint) const {
    const runtime::render::Ray ray = Cam->ScreenPointToRay(screenPoint);
    const auto hit = runtime::physics::Physics::Raycast(ray.Origin, ray.Direction,
                                                        std::numeric_limits<float>::infinity(), Layers);
    if (!hit || !hit->rigidbody) return std::nullopt;
    return Grip{hit->rigidbody.Get(), glm::length(hit->point - Cam->GetTransform().Position()),
                hit->rigidbody->GetTransform().InverseTransformPoint(hit->point)};
}

void DragRigidbody::OnUpdate() {
    if (!Cam) return;
    if (Input::GetMouseButtonDown(0))
        if (const auto grip = Grab(Input::MousePosition())) {
            Body = grip->Body;
            Distance = grip->Distance;
            PinPoint = grip->PinPoint;
        }
    if (Input::GetMouseButtonUp(0)) Body = nullptr;
    // Entries follow their own finger: one that lifts lets go of its body and no other.
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const runtime::input::Touch touch = Input::GetTouch(i);
        // Finger 0 is taken to be the mouse pointer; handling it here too would pull the same body
        // twice per step.
        if (touch.FingerId == 0) continue;  // the mouse, above
        const auto held = std::find(Fingers.begin(), Fingers.end(), touch.FingerId);
        if (touch.Phase == TouchPhase::Ended || touch.Phase == TouchPhase::Canceled) {
            if (held != Fingers.end()) DropFinger(std::size_t(held - Fingers.begin()));
        } else if (touch.Phase == TouchPhase::Began && held == Fingers.end()) {
            // A finger is listed only if it hit a body. One that touched empty space is not tried
            // again as it slides, because grabbing needs the Began phase.
            if (const auto grip = Grab(touch.Position)) {
                Bodies.emplace_back(grip->Body);
                Distances.push_back(grip->Distance);
                PinPoints.push_back(grip->PinPoint);
                Fingers.push_back(touch.FingerId);
            }
        }
    }
}

// The lists must shrink together or the later grips would pair with the wrong finger. Dropping
// entry 0 of fingers 1, 2, 3 leaves 2, 3, with their bodies, distances and pins moved down alike.
void DragRigidbody::DropFinger(std::size_t entry) {
    const auto at = [entry](auto& list) { return list.begin() + std::ptrdiff_t(entry); };
    Bodies.erase(at(Bodies));
    Distances.erase(at(Distances));
    PinPoints.erase(at(PinPoints));
    Fingers.erase(at(Fingers));
}

void DragRigidbody::OnPhysics(float /*timeStep*/) {
    if (!Cam) return;
    if (Body) Pull(*Body, Input::MousePosition(), Distance, PinPoint);
    // Touches are matched by finger id because a touch's index need not equal its place in
    // Fingers. A body that has since been destroyed is skipped, and its entry stays until the
    // finger lifts.
    for (std::size_t k = 0; k < Fingers.size(); ++k)
        for (int i = 0; i < Input::TouchCount(); ++i)
            if (const runtime::input::Touch touch = Input::GetTouch(i); touch.FingerId == Fingers[k] && Bodies[k])
                Pull(*Bodies[k], touch.Position, Distances[k], PinPoints[k]);
}

void DragRigidbody::Pull(runtime::physics::RigidBody& body, runtime::Vector2 screenPoint, float distance,
                         runtime::Vector3 pinPoint) {
    const runtime::render::Ray ray = Cam->ScreenPointToRay(screenPoint);
    _targetPos = Cam->GetTransform().Position() + ray.Direction * distance;
    _pin = body.GetTransform().TransformPoint(pinPoint);
    // Halving before each pull damps the stiff spring, which would otherwise swing the body around
    // the target. Without other forces an eighth of the speed is left after three steps.
    body.SetVelocity(body.Velocity() * 0.5f);
    // Strength is in kN per metre, hence the 1000: at 10, a stretch of 0.1 m pulls with 1000 N.
    // Acting at the pin rather than the centre of mass, the force also turns the body.
    body.AddForceAtPosition((_targetPos - _pin) * Strength * 1000.0f, _pin);
    DrawGizmoBar(_targetPos, _pin, 0.05f, {1, 1, 1, 1});  // the rope
}

}  // namespace Ragdolls::Testing
