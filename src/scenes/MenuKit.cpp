/*
 * Builds interface pieces, each as an object with its components already wired. Element places a
 * child rectangle, Shape gives it a rounded image and Label puts text in it; the panel, button,
 * slider and toggle builders are made of these three. They return the created part so that the
 * caller can add handlers, starting values and focus. Positions share one convention: y grows
 * upward, so rows hung from a panel's top edge take a negative y.
 */
#include "scenes/MenuKit.h"

#include "game/match/ButtonShaper.h"
#include "game/match/WorldCanvasScaler.h"
#include "runtime/core/Object.h"
#include "runtime/render/Camera.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/FocusScope.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/Toggle.h"

namespace Scenes::MenuKit {

using runtime::Color;
using runtime::Object;
using runtime::Vector2;
using namespace runtime::ui;

Object& BackdropCamera(runtime::Scene& scene) {
    Object& eye = scene.CreateObject("Main Camera");
    auto& camera = eye.AddComponent<runtime::render::Camera>();
    camera.ClearFlags = runtime::render::CameraClearFlags::SolidColor;
    camera.BackgroundColor = Backdrop;
    // Outside a match Start has nothing to pause, so on a controller it works as A does.
    scene.CreateObject("EventSystem").AddComponent<EventSystem>().Focus().StartSubmits = true;
    return eye;
}

// With both anchors at one point the offsets are corners measured from it, so their difference is
// the size: (-300, -380) to (300, 160) is 600 by 540. With anchors apart they are margins, and the
// right and top ones must be negative to pull the edge inward.
Object& Element(runtime::Scene& scene, const char* name, Object& parent, Vector2 anchorMin, Vector2 anchorMax,
                Vector2 offsetMin, Vector2 offsetMax) {
    Object& o = scene.CreateObject(name, &parent.GetTransform());
    o.AddComponent<RectTransform>().Place(anchorMin, anchorMax, offsetMin, offsetMax);
    return o;
}

Image& Shape(Object& o, Color color, float radius) {
    auto& image = o.AddComponent<Image>();
    image.SetColor(color);
    image.SetCornerRadius(radius);
    // Off by default, so that decoration does not catch a click meant for the control under it;
    // the button, slider and toggle builders switch it back on for their own face.
    image.RaycastTarget = false;
    return image;
}

Text& Label(runtime::Scene& scene, Object& parent, const std::string& content, float size, Color color, TextAnchor align,
            Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin, Vector2 offsetMax) {
    auto& text = Element(scene, "Label", parent, anchorMin, anchorMax, offsetMin, offsetMax).AddComponent<Text>();
    text.SetText(content);
    text.SetFontSize(size);
    text.SetColor(color);
    text.SetAlignment(align);
    text.RaycastTarget = false;
    return text;
}

Object& ScreenCanvas(runtime::Scene& scene, const char* name) {
    Object& root = scene.CreateObject(name);
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();
    // A 1600 × 1200 window scales by the smaller ratio, 1600 / 1920 = 0.83, so the canvas is 1920
    // by 1440 units and nothing is cut off at the sides.
    auto& scaler = root.AddComponent<CanvasScaler>();
    scaler.ReferenceResolution = {1920, 1080};
    scaler.Mode = ScreenMatchMode::Expand;  // the layouts hold on 4:3 and on ultra-wide screens
    return root;
}

Object& WorldScreen(runtime::Scene& scene, const char* name, runtime::Vector3 position, float yaw) {
    Object& screen = scene.CreateObject(name);
    auto& rect = screen.AddComponent<RectTransform>();
    screen.AddComponent<Canvas>().Mode = RenderMode::WorldSpace;
    screen.AddComponent<CanvasGroup>();
    screen.AddComponent<FocusScope>();
    screen.GetTransform().SetPosition(position);
    screen.GetTransform().SetRotation(runtime::Euler({0, yaw, 0}));
    screen.GetTransform().SetLocalScale(glm::vec3(0.004f));
    // The scaler is given its rect and height first, then applied at once rather than in a later
    // frame.
    auto& fit = screen.AddComponent<Ragdolls::Engine::UI::WorldCanvasScaler>();
    fit.Rect = &rect;
    fit.YSize = 1000;
    fit.SetScale();
    return screen;
}

Object& Panel(runtime::Scene& scene, Object& parent, Vector2 size, const std::string& title) {
    Object& panel = Element(scene, "Panel", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, -size / 2.0f, size / 2.0f);
    Shape(panel, PanelEdge, 40);
    // The face lies 3 units inside the edge plate, which leaves a 3 unit border; its radius is
    // smaller by the same 3, so both corners share a centre.
    Shape(Element(scene, "Face", panel, {0, 0}, {1, 1}, {3, 3}, {-3, -3}), PanelFace, 37);
    Label(scene, panel, title, TextSize::Title, Ink, TextAnchor::UpperCenter, {0, 1}, {1, 1}, {40, -130}, {-40, -36}).SetBold(true);
    Shape(Element(scene, "Rule", panel, {0.5f, 1}, {0.5f, 1}, {-90, -142}, {90, -136}), Accent, 3);
    return panel;
}

Button& MakeButton(runtime::Scene& scene, Object& parent, const std::string& caption, Vector2 centre, Vector2 size,
                   bool primary, Vector2 anchor) {
    Object& o = Element(scene, "Button", parent, anchor, anchor, centre - size / 2.0f, centre + size / 2.0f);
    auto& face = Shape(o, primary ? Accent : Quiet, size.y / 2);
    face.RaycastTarget = true;
    auto& button = o.AddComponent<Button>();
    button.TargetGraphic = &face;
    button.Colors.Normal = {0.82f, 0.82f, 0.82f, 1};
    button.Colors.Highlighted = {1.15f, 1.15f, 1.15f, 1};
    button.Colors.Pressed = {0.62f, 0.62f, 0.62f, 1};
    auto& shaper = o.AddComponent<Ragdolls::Engine::UI::ButtonShaper>();
    shaper.Images.emplace_back(&face);
    shaper.NormalRoundness = 0.45f;
    shaper.SelectedRoundness = 1;
    shaper.TransitionTime = 0.3f;
    // Starts the face at the shaper's resting shape: a button 96 high has a full radius of 48, of
    // which 45 % is 21.6.
    face.SetCornerRadius(size.y / 2 * 0.45f);
    Label(scene, o, caption, TextSize::Button, Ink, TextAnchor::MiddleCenter).SetBold(true);
    return button;
}

Slider& SliderRow(runtime::Scene& scene, Object& panel, float y, const std::string& caption, float min, float max,
                  Text*& display, float displayWidth) {
    Label(scene, panel, caption, TextSize::Body, Ink, TextAnchor::MiddleLeft, {0, 1}, {0, 1}, {70, y - 30}, {520, y + 30});
    // The value text is only created here. Nothing links it to the slider, so the caller has to
    // fill it at the start and whenever the value changes.
    display = &Label(scene, panel, "", TextSize::Body, Muted, TextAnchor::MiddleRight, {1, 1}, {1, 1}, {-70 - displayWidth, y - 30},
                     {-70, y + 30});
    display->SetBold(true);
    display->SetWrap(false);
    // With the default displayWidth of 130 the track ends 230 units from the right edge and the
    // value begins at 200, a gap of 30; on a panel 1500 wide the track is 730 long.
    Object& o = Element(scene, "Slider", panel, {0, 1}, {1, 1}, {540, y - 12}, {-100 - displayWidth, y + 12});
    auto& track = Shape(o, Track, 12);
    track.RaycastTarget = true;
    auto& slider = o.AddComponent<Slider>();
    slider.TargetGraphic = &track;
    slider.Colors.Highlighted = {1.25f, 1.25f, 1.25f, 1};
    Object& fill = Element(scene, "Fill", o, {0, 0}, {0, 1}, {0, 0}, {0, 0});
    Shape(fill, Accent, 12);
    Object& handle = Element(scene, "Handle", o, {0, 0.5f}, {0, 0.5f}, {-22, -22}, {22, 22});
    Shape(handle, Ink, 22);
    slider.FillRect = fill.GetComponent<RectTransform>();
    slider.HandleRect = handle.GetComponent<RectTransform>();
    slider.SetRange(min, max);
    return slider;
}

Toggle& ToggleRow(runtime::Scene& scene, Object& panel, float y, const std::string& caption) {
    Label(scene, panel, caption, TextSize::Body, Ink, TextAnchor::MiddleLeft, {0, 1}, {1, 1}, {70, y - 30}, {-300, y + 30});
    Object& box = Element(scene, "Toggle", panel, {1, 1}, {1, 1}, {-140, y - 28}, {-70, y + 28});
    auto& toggle = box.AddComponent<Toggle>();
    auto& face = Shape(box, Track, 14);
    face.RaycastTarget = true;
    toggle.TargetGraphic = &face;
    toggle.Checkmark = &Shape(Element(scene, "Check", box, {0, 0}, {1, 1}, {11, 11}, {-11, -11}), Accent, 7);
    // Comes after the checkmark is assigned, so that the off state can hide it; no change event is
    // raised for this starting state.
    toggle.SetIsOnWithoutNotify(false);
    return toggle;
}

}  // namespace Scenes::MenuKit
