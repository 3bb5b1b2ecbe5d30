#pragma once
// The match scene's physical set-up as data (assets/arenas/ring.json): gravity, the size and grip
// of the mat, and where the fighters start. Tuning runs swap the file without rebuilding.
#include "runtime/core/Math.h"

#include <filesystem>
#include <string>

namespace Scenes {

struct ArenaDefinition {
    runtime::Vector3 Gravity{0, -10, 0};  ///< m/s²
    float RingHalfSize = 4.5f;  ///< half the width of the mat: the playing area is ±this in x and z, m
    float MatFriction = 0.6f;   ///< combined with each part's by product
    float StartDistance = 2.2f; ///< each fighter's hips from the centre at the start, m

    /// Reads an arena file; throws std::runtime_error naming the file and what is wrong.
    static ArenaDefinition Load(const std::filesystem::path& file);
    /// Reads the text of an arena file; `source` names it in errors.
    static ArenaDefinition Parse(const std::string& text, const std::string& source);
    /// The bundled arena assets/arenas/ring.json.
    static std::filesystem::path Bundled();
};

}  // namespace Scenes
