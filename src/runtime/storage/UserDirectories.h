#pragma once
// Where the game keeps its files for one user, after the XDG base directory conventions.
#include <filesystem>

namespace runtime {

struct UserDirectories {
    std::filesystem::path Config;  ///< the settings store
    std::filesystem::path Data;    ///< replays, the clip gallery, the app's persistent files
    std::filesystem::path Cache;   ///< the scratch screen recording
    std::filesystem::path State;   ///< the log

    /// $XDG_CONFIG_HOME, $XDG_DATA_HOME, $XDG_CACHE_HOME and $XDG_STATE_HOME, each followed by
    /// "ringside"; an unset, empty or relative variable means its default below $HOME
    /// (~/.config, ~/.local/share, ~/.cache, ~/.local/state). Nothing is created here.
    static UserDirectories FromEnvironment();
    /// Everything below one folder (tests and benchmarks keep to a folder of their own): the
    /// store and the data in it, the cache and the state in subfolders of those names.
    static UserDirectories AllIn(const std::filesystem::path& folder);
};

}  // namespace runtime
