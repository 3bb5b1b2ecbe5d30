/*
 * Drives one fighter each frame: Walk sets its direction from where the two chests are, then
 * DecideAttack picks an attack burst by the reach of its hand. OnEnable either destroys the bot or
 * takes over the fighter and subscribes to the clock, and OnDisable ends the subscription.
 * _ableToAttack links the frame updates with the AttackCycle coroutine, which holds it false until
 * its rest is over.
 */
#include "game/wrestler/Bot.h"

#include "game/frame/Clock.h"
#include "game/ragdoll/BodyPart.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerHealth.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/core/Object.h"
#include "runtime/physics/RigidBody.h"

#include <glm/glm.hpp>

namespace Assets::Scripts {

using Ragdolls::Engine::Clock;
using runtime::Vector2;
using runtime::Vector3;
using runtime::input::KeyCode;


Bot::Bot(Assets::Scripts::Wrestler& wrestler, Assets::Scripts::Wrestler& opponent, bool mirrorWalk)
    : Wrestler(&wrestler), Opponent(&opponent), MirrorWalk(mirrorWalk), _anyMatch(true) {}

void Bot::OnEnable() {
    // Enabled is the static match choice, not this component's state; the constructor with
    // fighters sets _anyMatch, so such a bot stays whatever the choice is.
    if (!Enabled && !_anyMatch) {
        runtime::Object::Destroy(this);  // the fighter keeps its keys, or the network drives it
        return;
    }
    WrestlerLocomotion& locomotion = *Wrestler->Locomotion;
    locomotion.AttackKey = locomotion.WalkBack = locomotion.WalkForward = KeyCode::None;
    _onUpdate = Clock::OnUpdate.Add([this] { OnUpdate(); });
}

void Bot::OnDisable() { Clock::OnUpdate.Remove(_onUpdate); }

void Bot::OnUpdate() {
    Walk();
    const bool bothAlive = (Opponent->Health->Health() > 0) == (Wrestler->Health->Health() > 0);
    if (bothAlive && _ableToAttack) DecideAttack();
}

void Bot::Walk() {
    const Vector3 own = Wrestler->Locomotion->Chest->Position();
    const Vector3 other = Opponent->Locomotion->Chest->Position();
    // −1 walks forward: toward an opponent at the smaller x, and back off once close.
    const int toward = other.x - own.x >= 0 ? 1 : -1;
    // Bot at x 3, opponent at x 0: toward is -1, forward. With the places swapped it is 1, and
    // MirrorWalk turns that into -1. At 1 m or less the result is 1, backward.
    const int direction = glm::distance(own, other) > 1 ? (MirrorWalk ? -toward : toward) : 1;
    Wrestler->Locomotion->SetWalkDirection(direction);
}

void Bot::DecideAttack() {
    WrestlerLocomotion& locomotion = *Wrestler->Locomotion;
    const Vector3 hand = locomotion.Hands[0]->Body->Position();
    const runtime::physics::RigidBody& chest = *Opponent->Locomotion->Chest;
    const float d = glm::distance(Vector2(hand), Vector2(chest.Position()));
    if (d > 4) return;
    if (d > 2) {
        StartRoutine(AttackCycle(0.3f, 0));
    } else if (d > 0.4f) {
        // Simulate parks AttackTimer at 101 after a push, so no burst starts at this range while
        // it stands there.
        if (locomotion.AttackTimer < 0.5f) StartRoutine(AttackCycle(0.1f, 0));
    } else if (d >= 0.35f) {
        locomotion.SetAttacking(false);
    } else if (chest.GetTransform().InverseTransformPoint(hand).z < 0.15f) {
        StartRoutine(AttackCycle(0.1f, -0.1f));
    } else {
        StartRoutine(AttackCycle(0.2f, 0));
    }
}

runtime::Routine Bot::AttackCycle(float delay, float delay2) {
    Wrestler->Locomotion->SetAttacking(true);
    _ableToAttack = false;
    co_await runtime::WaitForSeconds{delay};
    Wrestler->Locomotion->SetAttacking(false);
    // 0.1 with -0.1 gives 0, so the rest lasts one frame; 0.3 with 0 rests 0.3 s.
    if (delay + delay2 > 0) {
        co_await runtime::WaitForSeconds{delay + delay2};
    } else {
        co_await runtime::NextFrame{};
    }
    _ableToAttack = true;
}

}  // namespace Assets::Scripts
