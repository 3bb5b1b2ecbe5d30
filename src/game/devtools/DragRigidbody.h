#pragma once
// Lets a developer grab any rigid body under the mouse, or under each finger, and pull it
// around: the grabbed point is pinned, and before every physics step a stiff spring pulls it
// toward the point under its pointer at the grab distance, while the body's velocity is
// halved. A thin box shows each rope. Every finger holds its own body until it lifts.
#include "game/frame/IOnAwake.h"
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"
#include "runtime/core/Math.h"

#include <optional>
#include <vector>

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
    /// Finger drags, one entry per finger that grabbed something, in parallel lists: the body,
    /// the grab distance (m), the pin in the body's frame (m) and the finger that holds it.
    std::vector<runtime::Ref<runtime::physics::RigidBody>> Bodies;
    std::vector<float> Distances;
    std::vector<runtime::Vector3> PinPoints;
    std::vector<int> Fingers;

    void OnAwake() override;
    /// Per frame: the mouse grabs on left button down and lets go on up; a finger grabs as it
    /// touches and lets go as it lifts.
    void OnUpdate();
    /// Before every physics step (s): pull the pin toward the pointer.
    void OnPhysics(float timeStep);

    runtime::Vector3 TargetPosition() const { return _targetPos; }
    runtime::Vector3 Pin() const { return _pin; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Grip {
        runtime::physics::RigidBody* Body;
        float Distance;
        runtime::Vector3 PinPoint;
    };
    std::optional<Grip> Grab(runtime::Vector2 screenPoint) const;
    void Pull(runtime::physics::RigidBody& body, runtime::Vector2 screenPoint, float distance, runtime::Vector3 pinPoint);
    void DropFinger(std::size_t entry);

    runtime::Vector3 _targetPos{0, 0, 0};
    runtime::Vector3 _pin{0, 0, 0};
    runtime::EventHandle _onUpdate = 0;
    runtime::EventHandle _onPhysics = 0;
};

}  // namespace Ragdolls::Testing
