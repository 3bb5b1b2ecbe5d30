#pragma once
// The menu's camera: flies between the menu screens (world canvases placed around the scene),
// keeps the visited screens for the back key, fades screens by their distance, sways gently in
// front of the current one, and glides home before it loads the chosen scene. The menu stays
// behind the privacy screen until the player has accepted the terms once. The keyboard and
// controllers work the screen the camera is flying to.
#include "game/frame/IOnStart.h"
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"
#include "runtime/core/Math.h"

#include <string>
#include <vector>

namespace runtime::ui {
class CanvasGroup;
}

namespace Assets::Scripts {

class MenuCamera : public runtime::Component, public Ragdolls::Engine::SceneManagement::IOnStart {
public:
    struct MenuScreen {
        runtime::Ref<runtime::Object> Screen;          ///< its transform: where it stands and faces
        runtime::Ref<runtime::ui::CanvasGroup> Group;  ///< its opacity, set by the camera
        bool operator==(const MenuScreen&) const = default;
    };

    static constexpr int PrivacyScreen = 6;

    /// Every screen; SelectMenu's indices. 0 is the first screen past the privacy gate.
    std::vector<MenuScreen> MenuScreens;
    MenuScreen Target;
    MenuScreen PreviousTarget;
    /// The camera's place relative to the target screen, in the screen's axes, m.
    runtime::Vector3 Offset{0, 0, -4};
    /// Sway amplitude, and the distance under which the camera counts as arrived, m.
    float ShakeMagnitude = 0.3f;
    runtime::Ref<runtime::Object> PrivacyMenu;
    /// The camera follows Target; false once a scene transition has begun.
    bool MoveToTarget = true;

    void OnStart() override;
    /// One camera step: approach, turn, fade, back key.
    void OnUpdate();
    void SelectMenu(int index);
    void GoBack();
    void AcceptPrivacy();
    /// Glides home at `speed` (smoothing time, s), then loads `sceneName`. Ignored while a
    /// transition runs, so a second press cannot start a second load.
    void Transition(const std::string& sceneName, float speed = 0.25f);
    /// The screens visited, the current one last.
    const std::vector<MenuScreen>& History() const { return _tree; }
    /// Where the camera rests in front of `screen`, world m.
    runtime::Vector3 CameraPlace(const MenuScreen& screen) const;
    /// A screen's opacity with the camera `distance` m from its camera place.
    static float OpacityAt(float distance);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    runtime::Routine SwayCamera();
    runtime::Routine TransitionCoroutine(std::string sceneName, float speed);
    void FocusTarget();
    runtime::Vector3 _velocity{0, 0, 0};
    std::vector<MenuScreen> _tree;
    runtime::Vector3 _startingPosition{0, 0, 0};
    runtime::Quaternion _startingRotation{1, 0, 0, 0};
    runtime::EventHandle _onUpdate = 0;
};

}  // namespace Assets::Scripts
