// ringside: the game's executable.
#include "launch/HeadlessRun.h"
#include "launch/LaunchOptions.h"
#include "launch/VideoRun.h"
#include "launch/WindowedRun.h"

#include <fmt/format.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <exception>

int main(int argc, char** argv) {
    spdlog::set_default_logger(spdlog::stderr_color_mt("ringside"));  // stdout carries the reports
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
        if (cli.Has("render-video")) return Launch::RunVideoRender(cli);
        return cli.Has("headless") ? Launch::RunHeadless(cli) : Launch::RunWindowed(cli);
    } catch (const runtime::CommandLineError& e) {
        fmt::print(stderr, "ringside: {}\n(see ringside --help)\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        fmt::print(stderr, "ringside: {}\n", e.what());
        return 1;
    }
}
