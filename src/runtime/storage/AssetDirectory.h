#pragma once
// The game's assets (characters, shaders, sounds) are found at run time, so one binary runs
// from its build tree, from an install prefix or from a package. Places, first match wins:
//   1 $RINGSIDE_DATA_DIR (when set, it must hold the assets: a wrong override is an error)
//   2 <the executable's folder>/../share/ringside
//   3 the source tree's assets, for an executable that runs from inside its build tree
//   4 every entry of $XDG_DATA_DIRS (default /usr/local/share:/usr/share), followed by ringside
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace runtime {

/// No place holds the assets; the message names what was looked for and every place tried.
class AssetsNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AssetSearch {
    struct Place {
        std::filesystem::path Folder;
        std::string Origin;  ///< why it is looked at, for the message ("RINGSIDE_DATA_DIR")
        bool Required = false;  ///< a set override: no further place is tried
    };
    std::vector<Place> Places;

    /// The places for this process, from its environment and the executable's location.
    static AssetSearch ForThisProcess();
    /// The first place that holds every asset folder with readable files; throws AssetsNotFound.
    std::filesystem::path Find() const;
};

/// The files whose presence (and readability) makes a folder the game's assets.
const std::vector<std::filesystem::path>& RequiredAssets();

/// The game's asset folder, searched once per process; throws AssetsNotFound.
const std::filesystem::path& AssetDirectory();

}  // namespace runtime
