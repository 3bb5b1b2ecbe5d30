#pragma once
// The application key the advertising and consent services are started with. It is a secret of
// the build: it is read, passed on, and never logged or shown.
#include <string>

namespace runtime {
class KeyValueStore;
}

namespace Assets::Scripts {

/// The key used when neither the environment nor the store names one: 48 hexadecimal digits.
inline constexpr const char* DefaultAdAppKey = "9d1e04b7a3f2c85e6b0d9a714ce3f28b5a06d1e97c4b3f20";
/// Environment variable that overrides the stored key.
inline constexpr const char* AdAppKeyVariable = "RINGSIDE_AD_APP_KEY";
/// Stored string setting with the key.
inline constexpr const char* AdAppKeySetting = "adAppKey";

/// `environmentValue` when it is set and not empty, else the stored AdAppKeySetting when not
/// empty, else DefaultAdAppKey.
std::string AdAppKey(const runtime::KeyValueStore& store, const char* environmentValue);
/// The same from the live store and the process environment.
std::string AdAppKey();

}  // namespace Assets::Scripts
