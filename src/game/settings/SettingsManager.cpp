#include "game/settings/SettingsManager.h"

#include "runtime/core/Log.h"
#include "runtime/storage/Json.h"
#include "runtime/storage/KeyValueStore.h"

namespace Assets::Scripts {

using runtime::Json;

SettingsManager::Settings SettingsManager::Current;
runtime::Event<float> SettingsManager::OnDismemberChanged;
runtime::Event<float> SettingsManager::OnMassChanged;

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

std::optional<SettingsManager::Settings> SettingsManager::FromJson(const std::string& text, Settings into,
                                                                   std::string& error) {
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "it is not a JSON object";
        return std::nullopt;
    }
    const auto number = [&](const char* name, float& field) {
        if (!json.contains(name)) return true;
        if (!json[name].is_number()) {
            error = fmt::format("member {} is not a number", name);
            return false;
        }
        field = json[name].get<float>();
        return true;
    };
    if (!number("BloodAmount", into.BloodAmount) || !number("DismemberThreshold", into.DismemberThreshold) ||
        !number("MusicVolume", into.MusicVolume) || !number("GameSpeed", into.GameSpeed) ||
        !number("CharactersMass", into.CharactersMass))
        return std::nullopt;
    if (json.contains("SelfCollision")) {
        if (!json["SelfCollision"].is_boolean()) {
            error = "member SelfCollision is not true or false";
            return std::nullopt;
        }
        into.SelfCollision = json["SelfCollision"].get<bool>();
    }
    return into;
}

void SettingsManager::Save() {
    auto& store = runtime::KeyValueStore::Instance();
    store.SetString("Settings", ToJson(Current));
    store.SetInt("Build", BuildNumber);
}

void SettingsManager::ReadStored() {
    const auto& store = runtime::KeyValueStore::Instance();
    if (!store.HasKey("Settings") || store.GetInt("Build", 0) != BuildNumber) {
        Current = Settings{};
        return;
    }
    std::string error;
    if (auto read = FromJson(store.GetString("Settings"), Current, error)) {
        Current = *read;
    } else {
        runtime::Log::Error("settings", "stored settings are unreadable ({}); using the defaults", error);
        Current = Settings{};
    }
}

}  // namespace Assets::Scripts
