#include "scenes/SettingsPanel.h"

#include "game/settings/SettingsManager.h"
#include "runtime/core/Object.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/Toggle.h"
#include "scenes/MenuKit.h"

namespace Scenes {

using namespace MenuKit;

Assets::Scripts::SettingsManager& BuildSettingsPanel(runtime::Scene& scene, runtime::Object& parent) {
    runtime::Object& panel = Panel(scene, parent, {1500, 900}, "Settings");
    auto& manager = panel.AddComponent<Assets::Scripts::SettingsManager>();
    runtime::ui::Text* display = nullptr;
    const auto row = [&](float y, const char* caption, float min, float max, runtime::Ref<runtime::ui::Slider>& slider,
                         runtime::Ref<runtime::ui::Text>& shown) {
        slider = &SliderRow(scene, panel, y, caption, min, max, display);
        shown = display;
    };
    row(-200, "Blood", 0, 300, manager.BloodSlider, manager.BloodDisplay);
    row(-290, "Limbs tear at", 500, 10000, manager.DismemberSlider, manager.DismemberDisplay);
    row(-380, "Music volume", 0, 1, manager.VolumeSlider, manager.VolumeDisplay);
    row(-470, "Game speed", 0.1f, 1.2f, manager.SpeedSlider, manager.SpeedDisplay);
    row(-560, "Fighter mass", 1, 10, manager.MassSlider, manager.MassDisplay);
    manager.CollisionToggle = &ToggleRow(scene, panel, -650, "Blood drops collide with each other");
    Label(scene, panel, "Changes are saved at once.", 28, Muted, runtime::ui::TextAnchor::MiddleCenter,
          {0, 0}, {1, 0}, {0, 150}, {0, 200});
    return manager;
}

}  // namespace Scenes
