/*
 * Builds a showcase of the interface from made-up values: a settings panel on a world-space canvas
 * in front of the camera, and a match overlay on a canvas of its own. A small builder class wraps
 * the menu kit and adds what this scene does differently, namely its own colours, named labels and
 * shapes that take the pointer. Numbers shown beside the sliders, names and win counts are fixed
 * texts, and the sliders and the toggle are tied to no settings. Shapes that only decorate a
 * control have the pointer switched off again, so that the control beneath them gets it.
 */
#include "scenes/UIDemoScene.h"

#include "game/frame/SceneData.h"
#include "game/match/ButtonShaper.h"
#include "game/match/FPSCounter.h"
#include "game/match/TXL_LinkClickHandler.h"
#include "game/match/WorldCanvasScaler.h"
#include "runtime/core/Object.h"
#include "runtime/render/Camera.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/Toggle.h"
#include "scenes/MenuKit.h"

#include <cmath>
#include <string>

namespace Scenes {

namespace {

using runtime::Color;
using runtime::Object;
using runtime::Vector2;
using namespace runtime::ui;

// This scene's own palette, separate from the one in Theme; the same names there stand for other
// colours.
const Color Panel{0.11f, 0.13f, 0.18f, 0.97f};
const Color Edge{0.2f, 0.23f, 0.3f, 0.95f};
const Color Track{0.23f, 0.26f, 0.33f, 1};
const Color Accent{0.27f, 0.56f, 1.0f, 1};
const Color Ink{0.93f, 0.95f, 1.0f, 1};
const Color Muted{0.62f, 0.67f, 0.78f, 1};

// Holds the scene by reference, so it must not outlive it; here it lives only as long as the build
// function runs.
class Builder {
public:
    explicit Builder(runtime::Scene& scene) : _scene(scene) {}

    Object& Element(const char* name, Object& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin, Vector2 offsetMax) {
        return MenuKit::Element(_scene, name, parent, anchorMin, anchorMax, offsetMin, offsetMax);
    }

    /// Unlike the menu's shapes, the demo's panels take the pointer, so clicks stop at them.
    static Image& Shape(Object& o, Color color, float radius) {
        Image& image = MenuKit::Shape(o, color, radius);
        image.RaycastTarget = true;
        return image;
    }

    Text& Label(Object& parent, const char* name, const std::string& content, float size, Color color, TextAnchor align,
                Vector2 anchorMin = {0, 0}, Vector2 anchorMax = {1, 1}, Vector2 offsetMin = {0, 0}, Vector2 offsetMax = {0, 0}) {
        Text& text = MenuKit::Label(_scene, parent, content, size, color, align, anchorMin, anchorMax, offsetMin, offsetMax);
        // The kit's label takes no object name, so the name is set afterwards.
        text.GetObject().SetName(name);
        return text;
    }

    /// A health bar across [x0, x1] of the top edge, filled from `origin`.
    void HealthBar(Object& hud, float x0, float x1, FillOrigin origin, float health, Color fill, const char* name, const char* wins) {
        // The side the bar fills from also picks the screen corner it hangs on. x0 and x1 count
        // from that corner: the right bar's -760 to -40 mirrors the left one's 40 to 760.
        const bool left = origin == FillOrigin::Left;
        Object& frame = Element("HealthFrame", hud, {left ? 0.f : 1.f, 1}, {left ? 0.f : 1.f, 1}, {x0, -96}, {x1, -60});
        Shape(frame, Edge, 18).RaycastTarget = false;
        // The inset of 4 on each side leaves the frame visible as a rim, and the radius shrinks by
        // the same 4, from 18 to 14, so the corners stay parallel.
        auto& bar = Shape(Element("Health", frame, {0, 0}, {1, 1}, {4, 4}, {-4, -4}), fill, 14);
        bar.Type = ImageType::Filled;
        // Filling from the outer side makes both bars shrink towards their own screen edge as
        // health drops.
        bar.Origin = origin;
        bar.SetFillAmount(health);
        bar.RaycastTarget = false;
        const TextAnchor nameAlign = left ? TextAnchor::LowerLeft : TextAnchor::LowerRight;
        // Anchored to the frame's top edge, the name sits above the bar; the wins hang from its
        // bottom edge.
        Label(frame, "Name", name, 30, Ink, nameAlign, {0, 1}, {1, 1}, {6, 6}, {-6, 48}).SetBold(true);
        Label(frame, "Wins", wins, 24, Muted, left ? TextAnchor::UpperLeft : TextAnchor::UpperRight, {0, 0}, {1, 0}, {6, -40}, {-6, -6});
    }

    // `y` is the row's centre line, negative downwards from the panel's top. Caption and display
    // keep a fixed width at the two ends and the track takes what is left: on the 1040 wide panel
    // it runs from 420 to 850.
    Slider& SliderRow(Object& panel, float y, const char* caption, float value, const std::string& display) {
        Label(panel, "Caption", caption, 30, Ink, TextAnchor::MiddleLeft, {0, 1}, {0, 1}, {60, y - 30}, {400, y + 30});
        Label(panel, "Display", display, 30, Muted, TextAnchor::MiddleRight, {1, 1}, {1, 1}, {-160, y - 30}, {-60, y + 30});
        Object& o = Element("Slider", panel, {0, 1}, {1, 1}, {420, y - 10}, {-190, y + 10});
        auto& track = Shape(o, Track, 10);
        auto& slider = o.AddComponent<Slider>();
        slider.TargetGraphic = &track;
        // Fill and handle are anchored to the track's left end, the fill with no width of its own;
        // the slider places both through the rects it is given below.
        Object& fill = Element("Fill", o, {0, 0}, {0, 1}, {0, 0}, {0, 0});
        Shape(fill, Accent, 10).RaycastTarget = false;
        Object& handle = Element("Handle", o, {0, 0.5f}, {0, 0.5f}, {-20, -20}, {20, 20});
        Shape(handle, Ink, 20).RaycastTarget = false;
        slider.FillRect = fill.GetComponent<RectTransform>();
        slider.HandleRect = handle.GetComponent<RectTransform>();
        slider.SetValueWithoutNotify(value);
        return slider;
    }

private:
    runtime::Scene& _scene;
};

}  // namespace

void BuildUIDemo(runtime::Scene& scene) {
    scene.CreateObject("SceneData").AddComponent<Ragdolls::Engine::SceneManagement::SceneData>();
    scene.CreateObject("EventSystem").AddComponent<EventSystem>();
    Builder ui(scene);

    Object& eye = scene.CreateObject("MainCamera");
    eye.GetTransform().SetPosition({0, 0, -10});
    auto& camera = eye.AddComponent<runtime::render::Camera>();
    camera.ClearFlags = runtime::render::CameraClearFlags::SolidColor;
    camera.BackgroundColor = {0.05f, 0.06f, 0.09f, 1};

    // The settings screen as the menus show it: a world canvas in front of the camera.
    Object& screen = scene.CreateObject("SettingsScreen");
    auto& screenRect = screen.AddComponent<RectTransform>();
    screen.AddComponent<Canvas>().Mode = RenderMode::WorldSpace;
    // At this scale 1000 canvas units, the height given to the scaler below, make 9.8 world units.
    screen.GetTransform().SetLocalScale(glm::vec3(0.0098f));
    auto& fit = screen.AddComponent<Ragdolls::Engine::UI::WorldCanvasScaler>();
    fit.Rect = &screenRect;
    fit.YSize = 1000;
    // Called once the rect and the height are set, since it has both to work from.
    fit.SetScale();

    Object& panel = ui.Element("Panel", screen, {0.5f, 0.5f}, {0.5f, 0.5f}, {-520, -370}, {520, 370});
    ui.Shape(panel, Edge, 36);
    // The face lies 2 units inside the edge shape, which shows around it as a thin border.
    ui.Shape(ui.Element("Face", panel, {0, 0}, {1, 1}, {2, 2}, {-2, -2}), Panel, 34).RaycastTarget = false;
    ui.Label(panel, "Title", "Settings", 56, Ink, TextAnchor::UpperLeft, {0, 1}, {1, 1}, {60, -120}, {-60, -40}).SetBold(true);
    auto& intro = ui.Label(panel, "Intro",
                           "Changes apply at once and are <color=#8ab4ff>saved</color> for the next match. "
                           "Read the <link=\"https://example.org/rules\"><color=#ffc861>house rules</color></link>.",
                           28, Muted, TextAnchor::UpperLeft, {0, 1}, {1, 1}, {60, -200}, {-60, -120});
    // The text has to take the pointer for a click on its link to reach the handler, which sits on
    // the same object.
    intro.RaycastTarget = true;
    intro.GetObject().AddComponent<Assets::Scripts::TXL_LinkClickHandler>();

    ui.SliderRow(panel, -260, "Music volume", 0.2f, "20");
    Slider& speed = ui.SliderRow(panel, -350, "Game speed", 0.5f, "x0.83");
    // SliderRow has already set the value, but under the range a new slider starts with. It is set
    // again once the row's own range is in place; the same goes for the mass, whose 3 belongs to a
    // range of 1 to 10.
    speed.SetRange(0.1f, 1.2f);
    speed.SetValueWithoutNotify(0.5f);
    Slider& mass = ui.SliderRow(panel, -440, "Fighter mass", 3, "3.00");
    mass.SetRange(1, 10);
    mass.SetValueWithoutNotify(3);

    ui.Label(panel, "Caption", "Blood collides with itself", 30, Ink, TextAnchor::MiddleLeft, {0, 1}, {0, 1}, {60, -560}, {700, -500});
    Object& box = ui.Element("Toggle", panel, {1, 1}, {1, 1}, {-124, -556}, {-60, -504});
    auto& toggle = box.AddComponent<Toggle>();
    // The box itself is the click target, and the mark, inset by 10, lets the pointer through to
    // it.
    toggle.TargetGraphic = &ui.Shape(box, Track, 12);
    toggle.Checkmark = &ui.Shape(ui.Element("Check", box, {0, 0}, {1, 1}, {10, 10}, {-10, -10}), Accent, 6);
    toggle.Checkmark->RaycastTarget = false;
    toggle.SetIsOnWithoutNotify(true);

    Object& done = ui.Element("Done", panel, {0.5f, 0}, {0.5f, 0}, {-170, 48}, {170, 128});
    // A radius of 40 is half the button's height of 80, which rounds the ends into half circles.
    auto& doneShape = ui.Shape(done, Accent, 40);
    auto& button = done.AddComponent<Button>();
    button.TargetGraphic = &doneShape;
    button.Colors.Highlighted = {0.85f, 0.92f, 1, 1};
    auto& shaper = done.AddComponent<Ragdolls::Engine::UI::ButtonShaper>();
    // The shaper works on the same image that the button uses as its target graphic, so both act
    // on one shape.
    shaper.Images.emplace_back(&doneShape);
    shaper.SelectedRoundness = 3;
    ui.Label(done, "Label", "Done", 36, Ink, TextAnchor::MiddleCenter).SetBold(true);

    // The match overlay on the screen.
    Object& hud = scene.CreateObject("Overlay");
    hud.AddComponent<RectTransform>();
    hud.AddComponent<Canvas>().SortingOrder = 1;
    // The bars and the counter below are placed in units of a 1920 by 1080 screen, where the right
    // bar covers x from 1160 to 1880.
    hud.AddComponent<CanvasScaler>().ReferenceResolution = {1920, 1080};
    ui.HealthBar(hud, 40, 760, FillOrigin::Left, 0.72f, {0.33f, 0.86f, 0.45f, 1}, "Red Baron", "Wins: 2");
    ui.HealthBar(hud, -760, -40, FillOrigin::Right, 0.38f, {0.96f, 0.36f, 0.30f, 1}, "Blue Yeti", "Wins: 1");
    auto& fps = ui.Label(hud, "FPS", "60 FPS", 26, Muted, TextAnchor::LowerRight, {1, 0}, {1, 0}, {-300, 16}, {-24, 60});
    // The counter is given the label it sits on; "60 FPS" is just the text it starts with.
    fps.GetObject().AddComponent<Assets::Scripts::FPSCounter>().Text = &fps;
}

}  // namespace Scenes
