/*
 * Each clock update eases the camera toward its targets' average, until Transition starts a
 * coroutine that takes it home and loads the next scene. Both movements share _velocity, so the
 * glide begins with the speed the follow step had.
 */
#include "game/match/GameCamera.h"

#include "game/frame/Clock.h"
#include "game/match/SmoothDamp.h"
#include "game/replay/ReplayManager.h"
#include "runtime/core/Object.h"
#include "runtime/core/SceneManager.h"
#include "runtime/core/Time.h"

namespace Assets::Scripts {

runtime::Event<float> GameCamera::OnTransition;

namespace {
constexpr float FollowSmoothing = 1;  // s
}

void GameCamera::OnEnable() {
    // Home is wherever the camera stands when enabled.
    _startingPosition = GetTransform().Position();
    _onUpdate = Ragdolls::Engine::Clock::OnUpdate.Add([this] { OnUpdate(); });
}

void GameCamera::OnDisable() { Ragdolls::Engine::Clock::OnUpdate.Remove(_onUpdate); }

void GameCamera::OnUpdate() {
    if (!Follow || Targets.empty()) return;
    runtime::Vector3 sum{0, 0, 0};
    for (const auto& target : Targets) sum += target->GetTransform().Position();
    CenterPosition = sum / float(Targets.size()) + Offset;
    GetTransform().SetPosition(SmoothDamp(GetTransform().Position(), CenterPosition, _velocity, FollowSmoothing,
                                          runtime::Time::UnscaledDeltaTime()));
}

void GameCamera::Transition(const std::string& sceneName, float speed) {
    StartRoutine(TransitionCoroutine(sceneName, speed));
    if (ReplayManager::Instance) ReplayManager::Instance->ReverseReplay(speed);
    OnTransition.Raise(speed);
}

// The name is taken by value because the coroutine outlives the caller's reference.
runtime::Routine GameCamera::TransitionCoroutine(std::string sceneName, float speed) {
    // The follow step would otherwise pull against the glide.
    Follow = false;
    float t = 0;
    // Ends by time, not by arrival: a speed of 0.5 loads the scene after about 1.5 s.
    while (t <= 3 * speed) {
        GetTransform().SetPosition(
            SmoothDamp(GetTransform().Position(), _startingPosition, _velocity, speed, runtime::Time::UnscaledDeltaTime()));
        t += runtime::Time::UnscaledDeltaTime();
        co_await runtime::EndOfFrame{};
    }
    runtime::SceneManager::LoadScene(sceneName);
}

void GameCamera::ResetPosition() {
    // Leftover velocity would carry the camera away from home again.
    _velocity = {0, 0, 0};
    GetTransform().SetPosition(_startingPosition);
}

}  // namespace Assets::Scripts
