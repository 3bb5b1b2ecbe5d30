/*
 * Lets menu tests act as a player: it steps the application, finds buttons by their label and
 * feeds pointer and key input. Click turns an element into a screen point through OnScreen, then
 * moves, presses and releases there. Input is injected first and a frame run after it, so the
 * scene sees each change separately.
 */
#include "game/menu/MenuTestKit.h"

#include "runtime/core/SceneManager.h"
#include "runtime/input/Input.h"
#include "runtime/render/Camera.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"
#include "scenes/Scenes.h"

#include <stdexcept>

namespace menutest {

using runtime::Object;
using runtime::input::Input;

// Scenes are registered here so that tests can load them by name straight after construction.
Launch::Launch() { Scenes::RegisterAll(); }

std::vector<std::string> Launch::Frames(long count) {
    std::vector<std::string> names;
    for (long i = 0; i < count; ++i) {
        // One frame at a time, so that a scene active for a single frame still gets its name in
        // the list.
        _app.Frames(1);
        names.push_back(Scene());
    }
    return names;
}

std::string Launch::Scene() { return runtime::SceneManager::ActiveScene().Name(); }

Object& Launch::Button(const std::string& caption, Object* root) {
    const auto buttons = root ? root->GetComponentsInChildren<runtime::ui::Button>()
                              : Object::FindObjectsOfType<runtime::ui::Button>();
    for (runtime::ui::Button* button : buttons) {
        auto* label = button->GetObject().GetComponentInChildren<runtime::ui::Text>();
        // Buttons without a label are passed over, and the first match wins when captions repeat.
        if (label && label->GetText() == caption) return button->GetObject();
    }
    throw std::invalid_argument("no button reads " + caption);
}

runtime::Vector2 Launch::OnScreen(Object& element) {
    auto* canvas = element.GetComponentInParent<runtime::ui::Canvas>();
    const runtime::Vector2 centre = element.GetComponent<runtime::ui::RectTransform>()->CanvasRect().Center();
    const runtime::Vector4 point = canvas->CanvasToWorld() * runtime::Vector4(centre, 0, 1);
    // An overlay canvas already gives pixels here; other modes give a world point that the main
    // camera must project.
    if (canvas->Mode == runtime::ui::RenderMode::ScreenSpaceOverlay) return {point.x, point.y};
    const runtime::Vector3 screen = runtime::render::Camera::Main()->WorldToScreenPoint(runtime::Vector3(point));
    return {screen.x, screen.y};
}

void Launch::Click(Object& element) {
    Input::InjectPointer(OnScreen(element));
    _app.Frames(1);
    Input::InjectPointerButton(0, true);
    _app.Frames(1);
    Input::InjectPointerButton(0, false);
    _app.Frames(1);
}

void Launch::PressKey(runtime::input::KeyCode key) {
    Input::InjectKeyDown(key);
    _app.Frames(1);
    Input::InjectKeyUp(key);
    _app.Frames(1);
}

std::vector<std::string> Distinct(const std::vector<std::string>& names) {
    std::vector<std::string> folded;
    // Only neighbours fold: A, A, B, A gives A, B, A, so a return to an earlier scene stays
    // visible.
    for (const std::string& name : names)
        if (folded.empty() || folded.back() != name) folded.push_back(name);
    return folded;
}

}  // namespace menutest
