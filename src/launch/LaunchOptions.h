#pragma once
// The command line of the game's executable: every option, the combinations it refuses, and what
// the options mean for the window and the match.
#include "runtime/app/CommandLine.h"
#include "game/settings/Preferences.h"
#include "runtime/render/Window.h"
#include "scenes/Scenes.h"

namespace Launch {

runtime::CommandLine DeclareOptions();
/// Throws runtime::CommandLineError for options that exclude each other.
void CheckCombinations(const runtime::CommandLine& cli);
/// Gives the job pool the worker count of --workers (every CPU the process may run on without it).
void ConfigureJobs(const runtime::CommandLine& cli);
/// The window the options ask for; what they leave open comes from `stored`.
runtime::render::WindowOptions WindowFromOptions(const runtime::CommandLine& cli,
                                                 const Assets::Scripts::DisplayPreferences& stored);
/// Also sets who drives the right fighter (the bot switch).
Scenes::GameLaunch LaunchFromOptions(const runtime::CommandLine& cli);

}  // namespace Launch
