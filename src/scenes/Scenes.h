#pragma once
#include "scenes/GameScene.h"

#include <string>
#include <vector>

// Every scene the game can load, registered in build-index order.
namespace Scenes {

/// Registers all scenes with the scene manager of the running application; matches start as
/// `launch` says.
void RegisterAll(const GameLaunch& launch = {});

/// The names RegisterAll registers, in build-index order (no application needed).
std::vector<std::string> Names();

/// The scene a plain launch opens: it leads on through "GDPR" or "InitScene" to "Menu".
inline constexpr const char* First = "Start";

}  // namespace Scenes
