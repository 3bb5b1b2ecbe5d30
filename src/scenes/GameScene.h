#pragma once
#include "runtime/core/Scene.h"

#include <filesystem>

namespace Scenes {

/// How a run sets its matches up.
struct GameLaunch {
    unsigned Seed = 0;      ///< 0: the fighters start exactly in place; otherwise a seeded nudge
    bool BotVsBot = false;  ///< a bot drives each fighter (tuning and tests)
    bool RenderFluid = true;  ///< blood drawn as a liquid layer (false: plain drops)
    std::filesystem::path Character = {};  ///< the fighters' character file; empty: the bundled wrestler
    std::filesystem::path Arena = {};      ///< the arena file; empty: the bundled ring
};

/// The match scene "Game": the ring, two fighters facing each other along x, the blood and the
/// sound, a camera and a light. Each round is one load of it.
void BuildGame(runtime::Scene& scene, const GameLaunch& launch);

}  // namespace Scenes
