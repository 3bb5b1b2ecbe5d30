#pragma once
// A developer camera for looking at ragdolls. Orbit mode circles Target at Zoom, turning slowly
// by itself, and the mouse wheel zooms in proportion to the distance; free flight steers with
// W/A/S/D, Space and left Control (left Shift doubles the speed). O switches modes; the mouse
// turns the camera in both.
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"

namespace Ragdolls::Testing {

class TestingCamera : public runtime::Component {
public:
    runtime::Ref<runtime::Object> Target;  ///< the point orbited
    float Zoom = 0;                         ///< orbit distance, m
    float Sensitivity = 0;                  ///< degrees per unit of mouse axis
    bool OrbitCamera = true;                ///< orbit (true) or free flight
    runtime::Ref<runtime::Object> cursor;   ///< marker shown in free flight

    /// Per frame.
    void OnUpdate();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Orbit(float dt);
    void Fly(float dt);

    runtime::EventHandle _onUpdate = 0;
};

}  // namespace Ragdolls::Testing
