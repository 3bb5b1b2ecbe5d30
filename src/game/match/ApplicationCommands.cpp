/*
 * Forwards button requests to the platform layer and keeps no state of its own, so each command
 * can be called independently of the others.
 */
#include "game/match/ApplicationCommands.h"

#include "runtime/app/Application.h"
#include "runtime/core/SceneManager.h"
#include "runtime/device/DesktopShell.h"

namespace Assets::Scripts {

void ApplicationCommands::OpenURL(const std::string& url) { runtime::device::OpenUrl(url); }

void ApplicationCommands::Quit() { runtime::Application::Instance().Quit(); }

void ApplicationCommands::LoadScene(const std::string& sceneName) { runtime::SceneManager::LoadScene(sceneName); }

}  // namespace Assets::Scripts
