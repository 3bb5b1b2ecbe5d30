#pragma once
// The settings panel's rows for sound and screen beyond the Settings record: effects volume,
// fullscreen, the windowed size and vertical sync. Like the rest of the panel, a change is
// applied at once (to the sounds, to the window) and saved. Shows the stored values each time
// the panel opens, so a fullscreen switched with F11 reads right.
#include "runtime/core/Component.h"

#include <string>

namespace runtime::ui {
class Slider;
class Text;
class Toggle;
}  // namespace runtime::ui

namespace Assets::Scripts {

class PreferencesPanel : public runtime::Component {
public:
    runtime::Ref<runtime::ui::Slider> EffectsSlider;  ///< 0..1
    runtime::Ref<runtime::ui::Text> EffectsDisplay;
    runtime::Ref<runtime::ui::Toggle> FullscreenToggle;
    runtime::Ref<runtime::ui::Slider> WindowSizeSlider;  ///< whole numbers over the offered sizes
    runtime::Ref<runtime::ui::Text> WindowSizeDisplay;
    runtime::Ref<runtime::ui::Toggle> VSyncToggle;

    /// Shows the stored values without changing anything.
    void UpdateUI();
    /// "1280 × 720".
    static std::string SizeText(int width, int height);

protected:
    void Start() override;
    void OnEnable() override;

private:
    void OnEffectsChanged(float volume);
    void OnFullscreenChanged(bool on);
    void OnWindowSizeChanged(float index);
    void OnVSyncChanged(bool on);
    bool _started = false;
};

}  // namespace Assets::Scripts
