/*
 * Holds the settings in the static `Current`, shared by all instances, and keeps the store, the
 * controls and the listeners in step with it. Load reads the store, applies the volume and
 * collision settings, then fills the controls. After that each handler writes its field into
 * `Current`, passes it on where something listens, and saves the whole record. The record is
 * stored as JSON next to a build number, and is read back only if that number matches.
 */
#include "game/settings/SettingsManager.h"

#include "runtime/core/Log.h"
#include "runtime/storage/Json.h"
#include "runtime/storage/KeyValueStore.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/Toggle.h"

#include <cmath>

namespace Assets::Scripts {

using runtime::Json;
using runtime::ui::Slider;
using runtime::ui::Text;

SettingsManager::Settings SettingsManager::Current;
runtime::Event<float> SettingsManager::OnDismemberChanged;
runtime::Event<float> SettingsManager::OnMassChanged;
runtime::Event<float> SettingsManager::OnMusicVolumeChanged;

// The member names are the stored format and must match those FromJson looks up; a renamed member
// would be taken as absent there.
std::string SettingsManager::ToJson(const Settings& s) {
    Json json;
    json["BloodAmount"] = s.BloodAmount;
    json["DismemberThreshold"] = s.DismemberThreshold;
    json["MusicVolume"] = s.MusicVolume;
    json["GameSpeed"] = s.GameSpeed;
    json["CharactersMass"] = s.CharactersMass;
    json["SelfCollision"] = s.SelfCollision;
    return json.dump();
}

// `into` is a copy that supplies the value of any absent member. On failure the caller's record is
// therefore untouched, and `error` says what was wrong.
std::optional<SettingsManager::Settings> SettingsManager::FromJson(const std::string& text, Settings into,
                                                                   std::string& error) {
    // The last argument turns exceptions off, so malformed text yields a discarded value, tested
    // next.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "it is not a JSON object";
        return std::nullopt;
    }
    const auto number = [&](const char* name, float& field) {
        // An absent member counts as success and leaves the field alone; only one of the wrong
        // type is an error.
        if (!json.contains(name)) return true;
        if (!json[name].is_number()) {
            error = fmt::format("member {} is not a number", name);
            return false;
        }
        field = json[name].get<float>();
        return true;
    };
    // Stops at the first bad member, so `error` names that one. A GameSpeed of "fast" gives
    // "member GameSpeed is not a number".
    if (!number("BloodAmount", into.BloodAmount) || !number("DismemberThreshold", into.DismemberThreshold) ||
        !number("MusicVolume", into.MusicVolume) || !number("GameSpeed", into.GameSpeed) ||
        !number("CharactersMass", into.CharactersMass))
        return std::nullopt;
    if (json.contains("SelfCollision")) {
        // Strict about the type: a 0 or 1 is refused, not converted.
        if (!json["SelfCollision"].is_boolean()) {
            error = "member SelfCollision is not true or false";
            return std::nullopt;
        }
        into.SelfCollision = json["SelfCollision"].get<bool>();
    }
    return into;
}

// FromJson checks types only, so ranges are enforced here. SelfCollision is a bool and needs no
// range.
SettingsManager::Settings SettingsManager::Clamped(Settings s) {
    const Settings defaults;
    s.BloodAmount = BloodRange.Clamp(s.BloodAmount, defaults.BloodAmount);
    s.DismemberThreshold = DismemberRange.Clamp(s.DismemberThreshold, defaults.DismemberThreshold);
    s.MusicVolume = VolumeRange.Clamp(s.MusicVolume, defaults.MusicVolume);
    s.GameSpeed = SpeedRange.Clamp(s.GameSpeed, defaults.GameSpeed);
    s.CharactersMass = MassRange.Clamp(s.CharactersMass, defaults.CharactersMass);
    return s;
}

void SettingsManager::Save() {
    auto& store = runtime::KeyValueStore::Instance();
    store.SetString("Settings", ToJson(Current));
    // Needed with every save: ReadStored ignores a record whose build number is missing or
    // different.
    store.SetInt("Build", BuildNumber);
}

void SettingsManager::ReadStored() {
    const auto& store = runtime::KeyValueStore::Instance();
    if (!store.HasKey("Settings") || store.GetInt("Build", 0) != BuildNumber) {
        Current = Settings{};
        return;
    }
    std::string error;
    // `Current` goes in as the base, so a member missing from the stored text keeps the value it
    // has now.
    if (auto read = FromJson(store.GetString("Settings"), Current, error)) {
        Current = Clamped(*read);
        // Writes back only if clamping altered something; the warning then quotes the values as
        // they were read.
        if (Current == *read) return;
        runtime::Log::Warn("settings", "stored settings outside their ranges ({}) were brought into range and saved again",
                           ToJson(*read));
        Save();
    } else {
        runtime::Log::Error("settings", "stored settings are unreadable ({}); using the defaults", error);
        Current = Settings{};
    }
}


namespace {

// Rounds halves away from zero, as the displays' number patterns do.
double RoundTo(double value, int decimals) {
    // Formatting alone would round an exact half to even, showing 2.5 as "2"; rounding beforehand
    // makes it 3.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// Adding 0.0 turns a negative zero into a plain one, so -0.3 reads "0" and not "-0".
std::string Whole(double value) { return fmt::format("{:.0f}", RoundTo(value, 0) + 0.0); }
std::string TwoDecimals(double value) { return fmt::format("{:.2f}", RoundTo(value, 2) + 0.0); }

}  // namespace

// The scaling in these texts is for display only; the stored values stay unscaled. A blood amount
// of 250 reads "25".
std::string SettingsManager::BloodText(float amount) { return Whole(amount * 0.1); }
std::string SettingsManager::DismemberText(float threshold) { return Whole(threshold * 0.01); }
std::string SettingsManager::VolumeText(float volume) { return Whole(volume * 100.0); }
// A speed of 0.6 counts as normal and reads "x1.00"; 0.9 reads "x1.50".
std::string SettingsManager::SpeedText(float speed) { return fmt::format("x{}", TwoDecimals(speed / 0.6)); }
std::string SettingsManager::MassText(float mass) { return TwoDecimals(mass); }

void SettingsManager::Start() {
    // Takes the slider and the member function to call, and skips a slider that is not set.
    const auto bind = [this](runtime::Ref<Slider>& slider, void (SettingsManager::*handler)(float)) {
        if (slider) slider->OnValueChanged.Add([this, handler](float v) { (this->*handler)(v); });
    };
    bind(BloodSlider, &SettingsManager::OnBloodChanged);
    bind(DismemberSlider, &SettingsManager::OnDismemberSliderChanged);
    bind(VolumeSlider, &SettingsManager::OnVolumeChanged);
    bind(SpeedSlider, &SettingsManager::OnSpeedChanged);
    bind(MassSlider, &SettingsManager::OnMassSliderChanged);
    if (CollisionToggle) CollisionToggle->OnValueChanged.Add([this](bool on) { OnCollisionChanged(on); });
    // Comes after the binding, so a change that a slider reports while UpdateUI fills it already
    // reaches its handler.
    Load();
}

// The handlers only set entries in the store; the store's own Save is called here, once, rather
// than at every slider step.
void SettingsManager::OnDisable() { runtime::KeyValueStore::Instance().Save(); }

void SettingsManager::Load() {
    // Has to come first, as the three steps after it all work from `Current`.
    ReadStored();
    ApplyVolume();
    ApplyCollision();
    UpdateUI();
}

void SettingsManager::Show(runtime::Ref<Text>& display, const std::string& text) {
    if (display) display->SetText(text);
}

void SettingsManager::UpdateUI() {
    // Copied first: a slider that reports the change stores its own (possibly clamped) value.
    const Settings shown = Current;
    const auto set = [this](runtime::Ref<Slider>& slider, runtime::Ref<Text>& display, float value, std::string text) {
        if (slider) slider->SetValue(value);
        Show(display, text);
    };
    set(BloodSlider, BloodDisplay, shown.BloodAmount, BloodText(shown.BloodAmount));
    set(DismemberSlider, DismemberDisplay, shown.DismemberThreshold, DismemberText(shown.DismemberThreshold));
    set(VolumeSlider, VolumeDisplay, shown.MusicVolume, VolumeText(shown.MusicVolume));
    set(SpeedSlider, SpeedDisplay, shown.GameSpeed, SpeedText(shown.GameSpeed));
    set(MassSlider, MassDisplay, shown.CharactersMass, MassText(shown.CharactersMass));
    if (CollisionToggle) CollisionToggle->SetIsOn(shown.SelfCollision);
}

void SettingsManager::ApplyVolume() { OnMusicVolumeChanged.Raise(Current.MusicVolume); }

// Switches just the entries of BloodPrefabs, skipping empty ones; it does not search for objects
// made from them.
void SettingsManager::ApplyCollision() {
    for (auto& template_ : BloodPrefabs)
        if (template_) template_->SetEnabled(Current.SelfCollision);
}

// Raises no event, so code that depends on the blood amount has to read `Current`.
void SettingsManager::OnBloodChanged(float value) {
    Current.BloodAmount = value;
    Show(BloodDisplay, BloodText(value));
    Save();
}

void SettingsManager::OnDismemberSliderChanged(float value) {
    // Assigned before the event is raised, so a listener that reads `Current` finds the new value.
    Current.DismemberThreshold = value;
    Show(DismemberDisplay, DismemberText(value));
    OnDismemberChanged.Raise(value);
    Save();
}

void SettingsManager::OnVolumeChanged(float value) {
    Current.MusicVolume = value;
    // ApplyVolume takes its value from `Current`, so it must follow the assignment.
    ApplyVolume();
    Show(VolumeDisplay, VolumeText(value));
    Save();
}

void SettingsManager::OnSpeedChanged(float value) {
    Current.GameSpeed = value;
    Show(SpeedDisplay, SpeedText(value));
    Save();
}

void SettingsManager::OnMassSliderChanged(float value) {
    Current.CharactersMass = value;
    OnMassChanged.Raise(value);
    Show(MassDisplay, MassText(value));
    Save();
}

void SettingsManager::OnCollisionChanged(bool on) {
    Current.SelfCollision = on;
    // Reads the flag from `Current`, hence the assignment before it.
    ApplyCollision();
    Save();
}

}  // namespace Assets::Scripts
