// Plays many headless bot-vs-bot rounds in one process, each a reload of "Game" through the match
// controller, and prints the resident memory every 1,000 rounds, so that anything that grows from
// round to round shows as a rising figure. The settings store lives in a fresh temporary folder.
// Growth is judged on the anonymous part of the resident memory: pages of mapped files (code,
// libraries) come and go with the machine's other work. What the round just played holds (its
// replay, up to some 10 MB for a round of two minutes) is in every reading.
// Usage: soak_rounds [ROUNDS]   (default 20000)
#include "game/wrestler/Bot.h"
#include "runtime/app/Application.h"
#include "launch/HeadlessMatch.h"
#include "scenes/Scenes.h"

#include <fmt/format.h>
#include <malloc.h>
#include <spdlog/spdlog.h>

#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

constexpr int ReportEvery = 1000;

struct Resident {
    double Total = 0;      ///< MB
    double Anonymous = 0;  ///< MB: the heap and other memory of our own, not pages of mapped files
};

Resident ResidentMemory() {
    malloc_trim(0);  // hand back what the allocator keeps for reuse: the figures show memory in use
    std::ifstream status("/proc/self/status");
    Resident resident;
    for (std::string line; std::getline(status, line);) {
        const auto megabytes = [&line] { return std::stod(line.substr(line.find(':') + 1)) / 1024.0; };
        if (line.starts_with("VmRSS:")) resident.Total = megabytes();
        if (line.starts_with("RssAnon:")) resident.Anonymous = megabytes();
    }
    return resident;
}

std::filesystem::path FreshDataDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "soak_rounds-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 20000;
    if (argc > 1) {
        const std::string_view text = argv[1];
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rounds);
        if (error != std::errc{} || end != text.data() + text.size() || rounds < 1) {
            std::fprintf(stderr, "usage: soak_rounds [ROUNDS]   (ROUNDS a whole number above 0)\n");
            return 2;
        }
    }
    spdlog::set_level(spdlog::level::warn);  // every round logs its scene load
    const std::filesystem::path data = FreshDataDirectory();
    try {
        runtime::Application app({.Headless = true, .DataDirectory = data});
        Assets::Scripts::Bot::Enabled = true;
        Scenes::RegisterAll({.Seed = 1, .BotVsBot = true});
        int played = 0;
        Resident first;
        Scenes::RunHeadlessRounds({.Seed = 1, .Drive = Scenes::HeadlessMatchOptions::Control::BotVsBot}, rounds,
                                  [&](const std::string&) {
                                      if (++played > rounds || played % ReportEvery != 0) return;
                                      const Resident now = ResidentMemory();
                                      if (played == ReportEvery) first = now;
                                      fmt::print("round {:6}: resident {:7.2f} MB, anonymous {:7.2f} MB ({:+.2f} MB since "
                                                 "round {})\n",
                                                 played, now.Total, now.Anonymous, now.Anonymous - first.Anonymous,
                                                 ReportEvery);
                                      std::fflush(stdout);
                                  });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soak_rounds: %s\n", e.what());
        std::filesystem::remove_all(data);
        return 1;
    }
    std::filesystem::remove_all(data);
    return 0;
}
