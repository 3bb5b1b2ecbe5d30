#pragma once
// The pieces the start-up scenes, the menu and the match are built from: dark panels, one accent
// colour, large bold type, and buttons that light up under the pointer, all in the theme.
#include "runtime/core/Math.h"
#include "runtime/core/Scene.h"
#include "scenes/Theme.h"

#include <string>

namespace runtime::ui {
class Button;
class Image;
class Slider;
class Text;
class Toggle;
enum class TextAnchor;
}  // namespace runtime::ui

namespace Scenes::MenuKit {

// The screens built with the kit name the theme's colours and sizes through it.
using namespace Theme;

/// The "Main Camera" clearing to the backdrop colour, with an event system for the pointer,
/// the keys and the controllers.
runtime::Object& BackdropCamera(runtime::Scene& scene);
/// A child element stretched between the anchors with these offsets (canvas units).
runtime::Object& Element(runtime::Scene& scene, const char* name, runtime::Object& parent, runtime::Vector2 anchorMin,
                         runtime::Vector2 anchorMax, runtime::Vector2 offsetMin, runtime::Vector2 offsetMax);
/// A rounded rectangle filling `o`; takes no pointer.
runtime::ui::Image& Shape(runtime::Object& o, runtime::Color color, float radius);
/// A text filling the given part of `parent`; takes no pointer.
runtime::ui::Text& Label(runtime::Scene& scene, runtime::Object& parent, const std::string& content, float size,
                         runtime::Color color, runtime::ui::TextAnchor align, runtime::Vector2 anchorMin = {0, 0},
                         runtime::Vector2 anchorMax = {1, 1}, runtime::Vector2 offsetMin = {0, 0},
                         runtime::Vector2 offsetMax = {0, 0});
/// A screen canvas scaled from 1920 × 1080, never smaller than that in canvas units.
runtime::Object& ScreenCanvas(runtime::Scene& scene, const char* name);
/// A world canvas 1000 units high, 4 m tall, standing at `position` and turned `yaw` degrees;
/// it carries a CanvasGroup and a FocusScope.
runtime::Object& WorldScreen(runtime::Scene& scene, const char* name, runtime::Vector3 position, float yaw);
/// A bordered panel centred in `parent`, `size` canvas units, with a bold title on top.
runtime::Object& Panel(runtime::Scene& scene, runtime::Object& parent, runtime::Vector2 size, const std::string& title);
/// A button centred at `centre` (canvas units from the parent's point `anchor`, by default its
/// centre).
runtime::ui::Button& MakeButton(runtime::Scene& scene, runtime::Object& parent, const std::string& caption,
                                runtime::Vector2 centre, runtime::Vector2 size, bool primary,
                                runtime::Vector2 anchor = {0.5f, 0.5f});
/// A caption, a slider over [min, max] and its value display (`displayWidth` canvas units
/// wide), in a row at height `y` from the top.
runtime::ui::Slider& SliderRow(runtime::Scene& scene, runtime::Object& panel, float y, const std::string& caption,
                               float min, float max, runtime::ui::Text*& display, float displayWidth = 130);
/// A caption and an on/off box in a row at height `y` from the top.
runtime::ui::Toggle& ToggleRow(runtime::Scene& scene, runtime::Object& panel, float y, const std::string& caption);

}  // namespace Scenes::MenuKit
