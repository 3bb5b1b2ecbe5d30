#pragma once
// The match HUD: health bars in team colours across the top with names and win counts, a pause
// button, the central message, the end-of-round and pause menus, the settings panel opened from
// the pause menu, the on-screen fighter buttons for one player or two sharing the screen, and
// the game controllers' keys. Returns the wired match controller.
#include "runtime/core/Math.h"
#include "runtime/core/Scene.h"

namespace Assets::Scripts {
class GameCamera;
class GameUI;
class Wrestler;
}  // namespace Assets::Scripts

namespace Scenes {

struct MatchSide {
    Assets::Scripts::Wrestler* Fighter;
    runtime::Color Team;
};

Assets::Scripts::GameUI& BuildMatchInterface(runtime::Scene& scene, MatchSide left, MatchSide right,
                                             Assets::Scripts::GameCamera& camera);

}  // namespace Scenes
