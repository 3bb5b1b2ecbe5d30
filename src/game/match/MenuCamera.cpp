/*
 * Flies the menu camera between screens placed in the scene. SelectMenu and GoBack change Target
 * and the visited-screen history, and OnUpdate then eases position, rotation and opacity toward
 * it. SwayCamera keeps moving the Offset that the eased position is based on, so the view never
 * quite rests. Transition ends this steering and takes the camera home before the next scene
 * loads.
 */
#include "game/match/MenuCamera.h"

#include "game/effects/AudioManager.h"
#include "game/frame/Clock.h"
#include "runtime/core/Object.h"
#include "runtime/core/SceneManager.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/storage/KeyValueStore.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/FocusScope.h"

#include <algorithm>
#include <random>

namespace Assets::Scripts {

using runtime::Quaternion;
using runtime::Vector3;
using Ragdolls::Engine::Clock;

namespace {

constexpr const char* PrivacyKey = "privacyAccepted";
constexpr float ArrivedSquared = 0.02f;  // transition ends this close to home, m²

// Critically damped approach of `target` over about `smoothTime` s, carrying `velocity` (m/s).
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float dt) {
    // Keeps the division below away from zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 change = current - target;
    const Vector3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    Vector3 output = target + (change + temp) * decay;
    // The dot product is positive once the output lies beyond the target as seen from the start.
    // Snapping there also brings the velocity to zero.
    if (glm::dot(target - current, output - target) > 0) {  // never overshoot
        output = target;
        velocity = dt > 0 ? (output - target) / dt : Vector3(0);
    }
    return output;
}

bool PrivacyAccepted() { return runtime::KeyValueStore::Instance().GetInt(PrivacyKey, 0) != 0; }

}  // namespace

void MenuCamera::OnEnable() {
    // The pose at enable is the home that TransitionCoroutine returns to.
    _startingPosition = GetTransform().Position();
    _startingRotation = GetTransform().Rotation();
    // A match can leave the time scale at 0, for instance when left from its pause menu.
    runtime::Time::SetTimeScale(1);
    AudioManager::FadeMusicIn("Menu", 5);
    const bool accepted = PrivacyAccepted();
    if (PrivacyMenu) PrivacyMenu->SetActive(!accepted);
    SelectMenu(accepted ? 0 : PrivacyScreen);
    _onUpdate = Clock::OnUpdate.Add([this] { OnUpdate(); });
    StartRoutine(SwayCamera());
}

void MenuCamera::OnDisable() {
    Clock::OnUpdate.Remove(_onUpdate);
    _onUpdate = 0;
}

void MenuCamera::OnStart() { AudioManager::StartMusic(); }

Vector3 MenuCamera::CameraPlace(const MenuScreen& screen) const {
    // The offset turns with the screen, so its -4 lies along the screen's own z axis.
    return screen.Screen->GetTransform().Position() + screen.Screen->GetTransform().Rotation() * Offset;
}

// Fully opaque at the screen's camera place, 0.6 at 2 m, and held at 0.03 from 4.85 m on, so
// distant screens stay faintly visible.
float MenuCamera::OpacityAt(float distance) { return std::clamp(1 - 0.2f * distance, 0.03f, 1.0f); }

void MenuCamera::OnUpdate() {
    if (!MoveToTarget || !Target.Screen) return;
    runtime::Transform& eye = GetTransform();
    const float dt = runtime::Time::UnscaledDeltaTime();
    const Vector3 place = CameraPlace(Target);
    const float distance = glm::length(place - eye.Position());
    // Within the sway range the camera drifts slowly, over 4 s, and turns to face the screen
    // itself; farther out it travels faster and takes on the screen's rotation.
    const bool near = distance < ShakeMagnitude;
    eye.SetPosition(SmoothDamp(eye.Position(), place, _velocity, near ? 4.0f : 0.75f, dt));
    const Quaternion goal = near ? runtime::LookRotation(Target.Screen->GetTransform().Position() - eye.Position())
                                : Target.Screen->GetTransform().Rotation();
    eye.SetRotation(runtime::Slerp(eye.Rotation(), goal, near ? dt * 5 : dt));
    if (PreviousTarget.Screen && PreviousTarget.Group)
        PreviousTarget.Group->Alpha = OpacityAt(glm::length(eye.Position() - CameraPlace(PreviousTarget)));
    if (Target.Group) Target.Group->Alpha = OpacityAt(distance);
    if (runtime::input::Input::GetKeyDown(runtime::input::KeyCode::Escape)) GoBack();
}

void MenuCamera::SelectMenu(int index) {
    PreviousTarget = Target;
    Target = MenuScreens.at(static_cast<std::size_t>(index));
    // The history ends with the current target; GoBack relies on this when it drops the last entry
    // and returns to the one before.
    _tree.push_back(Target);
    FocusTarget();
}

void MenuCamera::GoBack() {
    // The first screen stays, so the history is never emptied.
    if (_tree.size() < 2) return;
    _tree.pop_back();
    PreviousTarget = Target;
    Target = _tree.back();
    FocusTarget();
}

// Only the target screen's controls take the keys: the others stay in view, faded.
void MenuCamera::FocusTarget() {
    for (const MenuScreen& screen : MenuScreens)
        if (screen.Screen)
            if (auto* scope = screen.Screen->GetComponent<runtime::ui::FocusScope>()) scope->SetEnabled(screen == Target);
}

void MenuCamera::AcceptPrivacy() {
    runtime::KeyValueStore::Instance().SetInt(PrivacyKey, 1);
    SelectMenu(0);
    if (PrivacyMenu) PrivacyMenu->SetActive(false);
}

void MenuCamera::Transition(const std::string& sceneName, float speed) {
    // A running transition has cleared MoveToTarget, so a second request is dropped.
    if (!MoveToTarget) return;
    StartRoutine(TransitionCoroutine(sceneName, speed));
}

runtime::Routine MenuCamera::SwayCamera() {
    std::mt19937 random(std::random_device{}());
    std::uniform_real_distribution<float> wait(0.1f, 0.5f);
    std::uniform_real_distribution<float> wander(-ShakeMagnitude / 2, ShakeMagnitude / 2);
    while (GetObject().ActiveInHierarchy()) {
        co_await runtime::WaitForSeconds{wait(random)};
        // Only the goal jumps, by up to half of ShakeMagnitude to each side; the damping in
        // OnUpdate turns the jumps into a smooth sway.
        Offset = {wander(random), wander(random), -4};
    }
}

runtime::Routine MenuCamera::TransitionCoroutine(std::string sceneName, float speed) {
    // Stops OnUpdate from steering against the flight home, and from handling Escape during it.
    MoveToTarget = false;
    runtime::Transform& eye = GetTransform();
    // Ends on arrival, not by time: 0.02 m² is about 0.14 m from home. A larger `speed` makes the
    // flight slower, as it serves as the smoothing time.
    while (glm::dot(eye.Position() - _startingPosition, eye.Position() - _startingPosition) > ArrivedSquared) {
        const float dt = runtime::Time::UnscaledDeltaTime();
        eye.SetPosition(SmoothDamp(eye.Position(), _startingPosition, _velocity, speed, dt));
        eye.SetRotation(runtime::Slerp(eye.Rotation(), _startingRotation, dt / speed));
        co_await runtime::EndOfFrame{};
    }
    runtime::SceneManager::LoadScene(sceneName);
}

}  // namespace Assets::Scripts
