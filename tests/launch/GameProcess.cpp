#include "launch/GameProcess.h"

#include <cstdlib>

namespace launchtest {

Outcome RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    runtime::ChildProcess child(program, arguments, runtime::ChildProcess::Errors::Kept);
    Outcome outcome;
    outcome.exitCode = child.Wait();
    outcome.lines = child.ReadLines();
    outcome.errors = child.ReadErrors();
    return outcome;
}

void KeepGamesIn(const std::filesystem::path& folder) {
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    // Read by the sanitizers of processes that start later; this one keeps its own options.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0").c_str(), 1);
}

}  // namespace launchtest
