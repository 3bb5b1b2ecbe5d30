#pragma once
// Runs the game's executable (or another program) the way a player's shell does, for the tests of
// the run modes, and keeps such runs away from the user's own data.
#include "runtime/app/ChildProcess.h"

#include <filesystem>
#include <string>
#include <vector>

namespace launchtest {

struct Outcome {
    int exitCode = -1;
    std::vector<std::string> lines;  ///< standard output
    std::string errors;              ///< standard error
};

/// Runs `program` to its end.
Outcome RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments);
/// Runs the game's executable to its end.
inline Outcome RunGame(const std::vector<std::string>& arguments) { return RunProgram(RINGSIDE_EXECUTABLE, arguments); }

/// Games started from now on keep their settings and replays under `folder`, and do not count
/// the off-screen driver's allocations, which outlive a render, as leaks of theirs.
void KeepGamesIn(const std::filesystem::path& folder);

}  // namespace launchtest
