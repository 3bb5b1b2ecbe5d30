/*
 * Picks the folder for the user's game data from the environment.
 */
#include "runtime/storage/DataDirectory.h"

#include <cstdlib>

namespace runtime {

std::filesystem::path UserDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative path is ignored, since it would depend on the current folder.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "ringside";
    const char* home = std::getenv("HOME");
    // Without a usable HOME the same subfolders go under the temporary directory.
    const std::filesystem::path base = (home && *home) ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
    return base / ".local" / "share" / "ringside";
}

}  // namespace runtime
