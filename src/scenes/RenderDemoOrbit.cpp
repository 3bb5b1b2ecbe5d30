/*
 * Circles the object round Target and keeps it facing there. Update turns input into Yaw, and
 * Place derives the whole pose from the public fields, so a change to one shows at the next
 * Update.
 */
#include "scenes/RenderDemoOrbit.h"

#include "runtime/app/Application.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"

#include <cmath>

namespace Scenes {

using runtime::input::Input;
using runtime::input::KeyCode;

void RenderDemoOrbit::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) runtime::Application::Instance().Quit();
    if (Input::GetMouseButton(0)) Yaw += Input::GetAxis("Mouse X") * 4;
    // Held keys are scaled by frame time to give degrees per second; unscaled time keeps them
    // working at any time scale.
    Yaw -= Input::GetAxis("Horizontal") * KeySpeed * runtime::Time::UnscaledDeltaTime();
    Place();
}

void RenderDemoOrbit::Place() {
    const float yaw = Yaw * runtime::Deg2Rad;
    // At Yaw 0 the camera stands on the -z side; at 90 it stands on the -x side and looks along
    // +x.
    const runtime::Vector3 position = Target + runtime::Vector3(-std::sin(yaw) * Distance, Height, -std::cos(yaw) * Distance);
    GetTransform().SetPosition(position);
    GetTransform().SetRotation(runtime::LookRotation(Target - position));
}

}  // namespace Scenes
