#pragma once
// Every scene the game can load, registered in build-index order.
namespace Scenes {

/// Registers all scenes with the scene manager of the running application.
void RegisterAll();

/// The scene a plain launch opens.
inline constexpr const char* First = "Empty";

}  // namespace Scenes
