/*
 * Finds the folder with the game's assets by trying a list of places in order and taking the first
 * that holds the required files. ForThisProcess builds the list from the environment and the
 * executable's location, and Find checks it, collecting a reason for each rejected place for the
 * error text. AssetDirectory runs both and remembers the result for the rest of the process.
 */
#include "runtime/storage/AssetDirectory.h"

#include <fmt/format.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

namespace runtime {

namespace {

std::optional<std::filesystem::path> Executable() {
    std::error_code ec;
    // Linux names the running binary through this link. If it cannot be read, the places derived
    // from the executable are left out.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    return exe;
}

// Compares whole path components without touching the disk: /b/build/bin/game is inside /b/build,
// while /b/build2/game gives ../build2/game and is not.
bool Inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const std::filesystem::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

// Empty when `folder` holds every required asset readably, else what is wrong with it.
std::string WhatIsMissing(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return "no such folder";
    for (const std::filesystem::path& asset : RequiredAssets()) {
        const std::filesystem::path file = folder / asset;
        if (!std::filesystem::is_regular_file(file, ec)) return "no " + asset.string();
        std::ifstream in(file, std::ios::binary);
        // Reading one byte catches files that exist but cannot be opened, and empty ones.
        if (!in || in.get() == std::char_traits<char>::eof()) return "cannot read " + asset.string();
    }
    return {};
}

}  // namespace

const std::vector<std::filesystem::path>& RequiredAssets() {
    static const std::vector<std::filesystem::path> files = {"characters/wrestler.json", "shaders/Lit.vert", "sounds/Punch.wav"};
    return files;
}

AssetSearch AssetSearch::ForThisProcess() {
    AssetSearch search;
    // An empty variable counts as unset. The final true marks the place as required: Find stops
    // there even if it fails, so a mistyped folder is reported and not silently replaced by
    // another.
    if (const char* dir = std::getenv("RINGSIDE_DATA_DIR"); dir && *dir)
        search.Places.push_back({dir, "RINGSIDE_DATA_DIR", true});
    const std::optional<std::filesystem::path> exe = Executable();
    // Goes up two levels: /usr/bin/game leads to /usr/share.
    if (exe) search.Places.push_back({exe->parent_path().parent_path() / "share" / "ringside", "beside " + exe->string()});
    // A binary run where it was built uses the sources it was built from, even with the game
    // installed on the machine; an installed copy never reads the sources.
    std::error_code ec;
    // The executable's path comes with links resolved, so the build folder is resolved too before
    // they are compared.
    if (exe && Inside(*exe, std::filesystem::weakly_canonical(RINGSIDE_BUILD_DIR, ec)))
        search.Places.push_back({RINGSIDE_SOURCE_ASSET_DIR, "the source tree of this build"});
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::istringstream entries((dataDirs && *dataDirs) ? dataDirs : "/usr/local/share:/usr/share");
    // Relative and empty entries are skipped, so the result does not depend on the working
    // directory.
    for (std::string entry; std::getline(entries, entry, ':');)
        if (std::filesystem::path(entry).is_absolute()) search.Places.push_back({std::filesystem::path(entry) / "ringside", "XDG_DATA_DIRS"});
    return search;
}

std::filesystem::path AssetSearch::Find() const {
    std::string tried;
    for (const Place& place : Places) {
        const std::string missing = WhatIsMissing(place.Folder);
        if (missing.empty()) return place.Folder;
        tried += fmt::format("\n  {} ({}): {}", place.Folder.string(), place.Origin, missing);
        if (place.Required) break;
    }
    std::string wanted;
    for (const std::filesystem::path& asset : RequiredAssets()) wanted += (wanted.empty() ? "" : ", ") + asset.string();
    throw AssetsNotFound(fmt::format("cannot find the game's assets ({}); looked in:{}{}\n"
                                     "Set RINGSIDE_DATA_DIR to the folder that holds them, or reinstall the game.",
                                     wanted, tried.empty() ? "\n  nowhere" : "", tried));
}

const std::filesystem::path& AssetDirectory() {
    // A successful search runs once, so later environment changes have no effect. If it throws,
    // the static stays uninitialised and the next call searches again.
    static const std::filesystem::path folder = AssetSearch::ForThisProcess().Find();
    return folder;
}

}  // namespace runtime
