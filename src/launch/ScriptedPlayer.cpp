/*
 * Plays one fighter by injecting its own keys, following a plan of walking, timed taps and hit and
 * run. Each clock update measures the time since the fighter's controls first ran and the distance
 * to the opponent. It settles the attack first, since a strike moves the times that then decide
 * whether to walk back, and last turns the results into key presses and releases.
 */
#include "launch/ScriptedPlayer.h"

#include "game/frame/Clock.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/physics/RigidBody.h"

namespace Scenes {

using Ragdolls::Engine::Clock;
using runtime::input::Input;
using runtime::input::KeyCode;

void ScriptedPlayer::Start() {
    _onUpdate = Clock::OnUpdate.Add([this] { OnUpdate(); });
    _nextTap = Plan.TapEvery;
}

// The handler captures `this`, so it must be removed before the component goes away.
void ScriptedPlayer::OnDestroy() { Clock::OnUpdate.Remove(_onUpdate); }

void ScriptedPlayer::Hold(KeyCode key, bool held) {
    // Held keys are injected once, not every frame; only a change gets through.
    if (held == _held.contains(key)) return;
    if (held) {
        Input::InjectKeyDown(key);
        _held.insert(key);
    } else {
        Input::InjectKeyUp(key);
        _held.erase(key);
    }
}

bool ScriptedPlayer::Attacking(double t, float distance) {
    if (Plan.HoldAttack) return true;
    // Striking waits until the last retreat is over. A missing opponent gives distance 0, which
    // counts as within reach.
    const bool strike = Plan.RunFor > 0 && t >= _runEnds && distance <= (Plan.StopAt > 0 ? Plan.StopAt : StrikeDistance);
    const bool timed = Plan.TapEvery > 0 && t >= _nextTap;
    const bool once = Plan.TapAt >= 0 && !_tappedOnce && t >= Plan.TapAt;
    if (t >= _tapEnds && (strike || timed || once)) {
        _tapEnds = t + TapLength;
        if (timed) _nextTap = t + Plan.TapEvery;
        if (once) _tappedOnce = true;
        // With RunFor 1, a strike at t = 2.0 holds the key until 2.15 and backs off until 3.15,
        // when the next strike may start.
        if (strike) _runEnds = _tapEnds + Plan.RunFor;
    }
    return t < _tapEnds;
}

// A hit and run follows its tap in, then backs off.
bool ScriptedPlayer::WalkingBack(double t) const {
    return Plan.Walking == PlayerPlan::Walk::Back || (t >= _tapEnds && t < _runEnds);
}

void ScriptedPlayer::OnUpdate() {
    if (!Fighter) return;
    const Assets::Scripts::WrestlerLocomotion& l = *Fighter->Locomotion;
    // A press before the fighter's controls run is never seen, and walking counts transitions.
    if (_start < 0) {
        // A centre of mass still at the origin means the controls have not run yet, so the plan's
        // clock waits.
        if (glm::length(Fighter->BodyParts->CenterOfMass) < 1e-5f) return;
        _start = runtime::Time::GameTime();
    }
    const double t = runtime::Time::GameTime() - _start;
    const float distance = l.OpponentChest ? glm::distance(l.Chest->Position(), l.OpponentChest->Position()) : 0;
    const bool attacking = Attacking(t, distance);
    const bool back = WalkingBack(t);
    const bool forward = !back && Plan.Walking == PlayerPlan::Walk::Forward &&
                         (Plan.StopAt <= 0 || Plan.RunFor > 0 || distance > Plan.StopAt);
    Hold(l.WalkBack, back);
    Hold(l.WalkForward, forward);
    Hold(l.AttackKey, attacking);
}

}  // namespace Scenes
