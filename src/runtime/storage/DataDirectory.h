#pragma once
#include <filesystem>

namespace runtime {

/// The user's data directory for the game: $XDG_DATA_HOME/ringside, else ~/.local/share/ringside.
/// Not created here.
std::filesystem::path UserDataDirectory();

}  // namespace runtime
