// ringside: the game's executable.
#include "launch/HeadlessRun.h"
#include "launch/LaunchOptions.h"
#include "launch/VideoRun.h"
#include "launch/WindowedRun.h"
#include "runtime/core/Log.h"
#include "runtime/core/LogOutput.h"
#include "runtime/storage/AssetDirectory.h"
#include "runtime/storage/UserDirectories.h"

#include <fmt/format.h>

#include <exception>

// Exit codes: 0 done, 1 the run failed (logged at error level), 2 the command line was refused
// (before anything started).
int main(int argc, char** argv) {
    runtime::CommandLine cli = Launch::DeclareOptions();
    try {
        cli.Parse(argc, argv);
        if (cli.Has("help")) {
            fmt::print("{}", cli.Help("ringside"));
            return 0;
        }
        if (cli.Has("version")) {
            fmt::print("ringside {}\n", RINGSIDE_VERSION);
            return 0;
        }
        Launch::CheckCombinations(cli);
        Launch::ConfigureJobs(cli);
    } catch (const runtime::CommandLineError& e) {
        fmt::print(stderr, "ringside: {}\n(see ringside --help)\n", e.what());
        return 2;
    }
    runtime::StartLogging(cli.Value("log-level"), runtime::UserDirectories::FromEnvironment().State / "ringside.log");
    try {
        runtime::AssetDirectory();  // a broken install fails here, before any window opens
        if (cli.Has("render-video")) return Launch::RunVideoRender(cli);
        return cli.Has("headless") ? Launch::RunHeadless(cli) : Launch::RunWindowed(cli);
    } catch (const std::exception& e) {
        runtime::Log::Error("launch", "{}", e.what());
        return 1;
    }
}
