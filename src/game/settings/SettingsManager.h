#pragma once
// The six player settings, in force for the whole process, stored as JSON in the settings
// store under "Settings" with the format number "Build".
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"

#include <optional>
#include <string>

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

    static constexpr int BuildNumber = 9;
    static Settings Current;
    static runtime::Event<float> OnDismemberChanged;
    static runtime::Event<float> OnMassChanged;

    /// Stores "Settings" = the JSON of Current and "Build" = 9.
    static void Save();
    /// Reads the stored settings into Current: with "Build" 9, the members present in the text
    /// overwrite Current's; otherwise Current becomes the defaults. Unreadable text is logged
    /// once and gives the defaults; the store is left as it is.
    static void ReadStored();

    static std::string ToJson(const Settings& settings);
    /// Overwrites the members of `into` that `json` holds; nullopt (with the reason in `error`)
    /// when the text is not a settings object.
    static std::optional<Settings> FromJson(const std::string& json, Settings into, std::string& error);
};

}  // namespace Assets::Scripts
