#pragma once
// Lets a developer grab any rigid body under the mouse and pull it around: the grabbed point is
// pinned, and before every physics step a stiff spring pulls it toward the point under the
// pointer at the grab distance, while the body's velocity is halved. A thin box shows the rope.
#include "game/frame/IOnAwake.h"
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"
#include "runtime/core/Math.h"

namespace runtime::physics {
class RigidBody;
}
namespace runtime::render {
class Camera;
}

namespace Ragdolls::Testing {

class DragRigidbody : public runtime::Component, public Engine::SceneManagement::IOnAwake {
public:
    runtime::Ref<runtime::render::Camera> Cam;  ///< the camera on the same object
    runtime::Ref<runtime::physics::RigidBody> Body;  ///< the body being dragged, if any
    float Distance = 0;   ///< camera to grabbed point at the grab, m
    float Strength = 10;  ///< spring: kN per m of stretch
    int Layers = ~0;      ///< layer mask of what can be grabbed
    runtime::Vector3 PinPoint{0, 0, 0};  ///< grabbed point in the body's frame, m

    void OnAwake() override;
    /// Per frame: grab on left button down, release on up.
    void OnUpdate();
    /// Before every physics step (s): pull the pin toward the pointer.
    void OnPhysics(float timeStep);

    runtime::Vector3 TargetPosition() const { return _targetPos; }
    runtime::Vector3 Pin() const { return _pin; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool Grab(runtime::Vector2 screenPoint);

    runtime::Vector3 _targetPos{0, 0, 0};
    runtime::Vector3 _pin{0, 0, 0};
    runtime::EventHandle _onUpdate = 0;
    runtime::EventHandle _onPhysics = 0;
};

}  // namespace Ragdolls::Testing
