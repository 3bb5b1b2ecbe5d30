#pragma once
// The six player settings, in force for the whole process, stored as JSON in the settings
// store under "Settings" with the format number "Build". A component instance drives one
// settings panel: its sliders and toggle edit Current, apply and save each change at once.
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace runtime::ui {
class Slider;
class Text;
class Toggle;
}  // namespace runtime::ui

namespace Assets::Scripts {

class SettingsManager : public runtime::Component {
public:
    struct Settings {
        float BloodAmount = 100;          ///< scales blood emission
        float DismemberThreshold = 2500;  ///< joint break force per kg of body-part mass, N/kg
        float MusicVolume = 0.2f;         ///< multiplier of the music's own volume
        float GameSpeed = 0.5f;           ///< time scale of a running match
        float CharactersMass = 3;         ///< mass of every body part, kg
        bool SelfCollision = false;       ///< blood particles collide with each other

        bool operator==(const Settings&) const = default;
    };
    using FloatDelegate = std::function<void(float value)>;

    /// The range of a setting's slider, which every stored value is held to.
    struct Range {
        float Min, Max;
        /// `value` clamped into the range; a value that is not finite gives `fallback`.
        float Clamp(float value, float fallback) const {
            return std::isfinite(value) ? std::clamp(value, Min, Max) : fallback;
        }
    };
    static constexpr Range BloodRange{0, 300};
    static constexpr Range DismemberRange{500, 10000};  ///< N/kg
    static constexpr Range VolumeRange{0, 1};
    static constexpr Range SpeedRange{0.1f, 1.2f};  ///< a speed of 0 or below would freeze the match
    static constexpr Range MassRange{1, 10};        ///< kg
    /// `settings` with every number held to its slider's range.
    static Settings Clamped(Settings settings);

    static constexpr int BuildNumber = 9;
    static Settings Current;
    static runtime::Event<float> OnDismemberChanged;
    static runtime::Event<float> OnMassChanged;
    /// The music volume to apply now (the audio manager listens).
    static runtime::Event<float> OnMusicVolumeChanged;

    /// Stores "Settings" = the JSON of Current and "Build" = 9.
    static void Save();
    /// Reads the stored settings into Current: with "Build" 9, the members present in the text
    /// overwrite Current's; otherwise Current becomes the defaults. Unreadable text is logged
    /// once and gives the defaults; the store is left as it is. Values outside their slider's
    /// range are brought into it and the record is saved again.
    static void ReadStored();

    static std::string ToJson(const Settings& settings);
    /// Overwrites the members of `into` that `json` holds; nullopt (with the reason in `error`)
    /// when the text is not a settings object.
    static std::optional<Settings> FromJson(const std::string& json, Settings into, std::string& error);

    runtime::Ref<runtime::ui::Slider> BloodSlider;
    runtime::Ref<runtime::ui::Text> BloodDisplay;
    runtime::Ref<runtime::ui::Slider> DismemberSlider;
    runtime::Ref<runtime::ui::Text> DismemberDisplay;
    runtime::Ref<runtime::ui::Slider> VolumeSlider;
    runtime::Ref<runtime::ui::Text> VolumeDisplay;
    runtime::Ref<runtime::ui::Slider> SpeedSlider;
    runtime::Ref<runtime::ui::Text> SpeedDisplay;
    runtime::Ref<runtime::ui::Slider> MassSlider;
    runtime::Ref<runtime::ui::Text> MassDisplay;
    runtime::Ref<runtime::ui::Toggle> CollisionToggle;
    /// The blood templates' self-collision components, switched on and off by the toggle.
    std::vector<runtime::Ref<runtime::Component>> BloodPrefabs;

    /// Reads the stored settings, applies volume and collision, and shows them.
    void Load();
    void UpdateUI();
    void ApplyVolume();
    void ApplyCollision();

    /// The displays' texts for a setting's value.
    static std::string BloodText(float amount);
    static std::string DismemberText(float threshold);
    static std::string VolumeText(float volume);
    static std::string SpeedText(float speed);
    static std::string MassText(float mass);

protected:
    void Start() override;
    void OnDisable() override;

private:
    void OnBloodChanged(float value);
    void OnDismemberSliderChanged(float value);
    void OnVolumeChanged(float value);
    void OnSpeedChanged(float value);
    void OnMassSliderChanged(float value);
    void OnCollisionChanged(bool on);
    void Show(runtime::Ref<runtime::ui::Text>& display, const std::string& text);
};

}  // namespace Assets::Scripts
