#pragma once
// The match camera: follows the average of its targets on real time (so slow motion, replays
// and pauses do not slow it), and on leaving a round glides home before the next scene loads.
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"
#include "runtime/core/Math.h"

#include <string>
#include <vector>

namespace Assets::Scripts {

class GameCamera : public runtime::Component {
public:
    std::vector<runtime::Ref<runtime::Object>> Targets;  ///< kept in view; not empty while following
    runtime::Vector3 Offset{0, 0, 0};          ///< from the targets' average to the camera, m
    runtime::Vector3 CenterPosition{0, 0, 0};  ///< the last follow position, m
    bool Follow = true;
    /// Raised as a transition starts, with its speed: the replay runs backwards over the glide.
    static runtime::Event<float> OnTransition;

    /// Per frame: the follow step.
    void OnUpdate();
    /// Glides home over 3 × `speed` seconds of real time, then loads `sceneName`.
    void Transition(const std::string& sceneName, float speed);
    /// Back to the home position, at rest.
    void ResetPosition();
    runtime::Vector3 StartingPosition() const { return _startingPosition; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    runtime::Routine TransitionCoroutine(std::string sceneName, float speed);

    runtime::Vector3 _startingPosition{0, 0, 0};
    runtime::Vector3 _velocity{0, 0, 0};
    runtime::EventHandle _onUpdate = 0;
};

}  // namespace Assets::Scripts
