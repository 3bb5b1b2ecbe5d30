#include "game/devtools/TestingCamera.h"

#include "game/frame/Clock.h"
#include "runtime/core/Object.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"

namespace Ragdolls::Testing {

using Engine::Clock;
using runtime::Vector3;
using runtime::input::Input;
using runtime::input::KeyCode;

namespace {
constexpr float OrbitTurn = 5;   // degrees per second of game time
constexpr float FlightSpeed = 5; // m/s, doubled with Shift
}  // namespace

// The window has no pointer capture: the pointer stays free, so the dragger can share this camera.
void TestingCamera::OnEnable() { _onUpdate = Clock::OnUpdate.Add([this] { OnUpdate(); }); }

void TestingCamera::OnDisable() { Clock::OnUpdate.Remove(_onUpdate); }

void TestingCamera::OnUpdate() {
    const float dt = runtime::Time::DeltaTime();
    if (Input::GetKeyDown(KeyCode::O)) {
        OrbitCamera = !OrbitCamera;
        if (cursor) cursor->SetActive(!OrbitCamera);
    }
    runtime::Transform& self = GetTransform();
    const Vector3 look{-Input::GetAxis("Mouse Y"), Input::GetAxis("Mouse X"), 0};
    if (Sensitivity != 0) self.SetRotation(runtime::Euler(self.EulerAngles() + look * Sensitivity));
    if (OrbitCamera) {
        Orbit(dt);
    } else {
        Fly(dt);
    }
}

void TestingCamera::Orbit(float dt) {
    if (!Target) return;
    runtime::Transform& self = GetTransform();
    self.SetRotation(runtime::Euler(self.EulerAngles() + Vector3(0, OrbitTurn * dt, 0)));
    self.SetPosition(Target->GetTransform().Position() - self.Forward() * Zoom);
    // Each notch of the wheel covers the same share of the way, near or far.
    Zoom -= Input::GetAxis("Mouse ScrollWheel") * glm::length(self.Position() - Target->GetTransform().Position());
}

void TestingCamera::Fly(float dt) {
    Vector3 move{0, 0, 0};
    if (Input::GetKey(KeyCode::W)) move += Vector3(0, 0, 1);
    if (Input::GetKey(KeyCode::S)) move += Vector3(0, 0, -1);
    if (Input::GetKey(KeyCode::A)) move += Vector3(-1, 0, 0);
    if (Input::GetKey(KeyCode::D)) move += Vector3(1, 0, 0);
    if (Input::GetKey(KeyCode::Space)) move += Vector3(0, 1, 0);
    if (Input::GetKey(KeyCode::LeftControl)) move += Vector3(0, -1, 0);
    if (Input::GetKey(KeyCode::LeftShift)) move *= 2.0f;
    runtime::Transform& self = GetTransform();
    self.SetPosition(self.Position() + self.TransformDirection(move) * dt * FlightSpeed);
}

}  // namespace Ragdolls::Testing
