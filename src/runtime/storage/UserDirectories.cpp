/*
 * Works out the user's four folders as plain paths, from the environment or from one given folder.
 */
#include "runtime/storage/UserDirectories.h"

#include <cstdlib>

namespace runtime {

namespace {

std::filesystem::path Home() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset; the temporary folder then takes its place, so there is a base
    // to append to.
    return (home && *home) ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
}

// Relative values are invalid by the convention and must be ignored.
std::filesystem::path BaseDirectory(const char* variable, const std::filesystem::path& fallbackBelowHome) {
    const char* value = std::getenv(variable);
    // With XDG_CACHE_HOME=cache, a relative value, the cache folder becomes $HOME/.cache/ringside.
    if (value && *value && std::filesystem::path(value).is_absolute()) return value;
    return Home() / fallbackBelowHome;
}

}  // namespace

UserDirectories UserDirectories::FromEnvironment() {
    return {.Config = BaseDirectory("XDG_CONFIG_HOME", ".config") / "ringside",
            .Data = BaseDirectory("XDG_DATA_HOME", std::filesystem::path(".local") / "share") / "ringside",
            .Cache = BaseDirectory("XDG_CACHE_HOME", ".cache") / "ringside",
            .State = BaseDirectory("XDG_STATE_HOME", std::filesystem::path(".local") / "state") / "ringside"};
}

UserDirectories UserDirectories::AllIn(const std::filesystem::path& folder) {
    return {.Config = folder, .Data = folder, .Cache = folder / "cache", .State = folder / "state"};
}

}  // namespace runtime
