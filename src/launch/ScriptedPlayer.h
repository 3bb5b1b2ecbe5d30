#pragma once
// A scripted player for tuning runs: it plays one fighter by pressing that fighter's own keys, the
// way a person at the keyboard would, as its plan says.
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"
#include "runtime/input/KeyCode.h"
#include "scenes/PlayerPlan.h"

#include <set>

namespace Assets::Scripts {
class Wrestler;
}

namespace Scenes {

class ScriptedPlayer : public runtime::Component {
public:
    static constexpr float TapLength = 0.15f;   ///< s an attack tap is held
    static constexpr float StrikeDistance = 1.6f;  ///< m, the hit-and-run default

    PlayerPlan Plan;
    runtime::Ref<Assets::Scripts::Wrestler> Fighter;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnUpdate();
    bool WalkingBack(double t) const;
    bool Attacking(double t, float distance);
    /// Presses or lets go of `key` when that changes what is held.
    void Hold(runtime::input::KeyCode key, bool held);

    double _start = -1;   // game time the fighter's controls first ran, s
    double _tapEnds = -1, _nextTap = 0, _runEnds = -1;
    bool _tappedOnce = false;
    std::set<runtime::input::KeyCode> _held;
    runtime::EventHandle _onUpdate = 0;
};

}  // namespace Scenes
