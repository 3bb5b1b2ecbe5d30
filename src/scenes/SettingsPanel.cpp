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
    using Range = Assets::Scripts::SettingsManager::Range;
    const auto row = [&](float y, const char* caption, Range range, runtime::Ref<runtime::ui::Slider>& slider,
                         runtime::Ref<runtime::ui::Text>& shown) {
        slider = &SliderRow(scene, panel, y, caption, range.Min, range.Max, display);
        shown = display;
    };
    using Manager = Assets::Scripts::SettingsManager;
    row(-200, "Blood", Manager::BloodRange, manager.BloodSlider, manager.BloodDisplay);
    row(-290, "Limbs tear at", Manager::DismemberRange, manager.DismemberSlider, manager.DismemberDisplay);
    row(-380, "Music volume", Manager::VolumeRange, manager.VolumeSlider, manager.VolumeDisplay);
    row(-470, "Game speed", Manager::SpeedRange, manager.SpeedSlider, manager.SpeedDisplay);
    row(-560, "Fighter mass", Manager::MassRange, manager.MassSlider, manager.MassDisplay);
    manager.CollisionToggle = &ToggleRow(scene, panel, -650, "Blood drops collide with each other");
    Label(scene, panel, "Changes are saved at once.", 28, Muted, runtime::ui::TextAnchor::MiddleCenter,
          {0, 0}, {1, 0}, {0, 150}, {0, 200});
    return manager;
}

}  // namespace Scenes
