/*
 * Turns the command line into settings for the run. DeclareOptions builds the table of options,
 * whose checks look at one value at a time; CheckCombinations then refuses options that are fine
 * alone but not together. From the accepted command line, ConfigureJobs sets the worker count,
 * WindowFromOptions lays the options over the stored display preferences, and LaunchFromOptions
 * fills in the match settings and sets the shared bot switch. Code that narrows these numbers
 * leans on the ranges declared here, so widening a range means checking the casts as well.
 */
#include "launch/LaunchOptions.h"

#include "game/ragdoll/CharacterDefinition.h"
#include "game/wrestler/Bot.h"
#include "runtime/core/LogOutput.h"
#include "runtime/jobs/JobArena.h"
#include "scenes/ArenaDefinition.h"
#include "launch/HeadlessNetMatch.h"
#include "scenes/PlayerPlan.h"

#include <fmt/format.h>

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace Launch {

namespace {

using runtime::CommandLine;

// Upper bound for --frames in general. It fits a 32-bit long, which matters on platforms where
// long is no wider than int.
constexpr long MaxFrames = 100'000'000;
// Tighter bound that CheckCombinations applies to --frames when --record is given; the option's
// own check can't know about the other option.
constexpr long MaxRecordedFrames = 100'000;

// Parses WIDTHxHEIGHT and throws CommandLineError on anything else. It serves twice: as the check
// of --window, where the result is dropped, and in WindowFromOptions, where it is used.
std::pair<int, int> WindowSize(const std::string& text) {
    int w = 0, h = 0;
    char extra = 0;
    // The trailing %c catches leftover text, so exactly two conversions means a clean match:
    // "1280x720" gives 2, "1280x720p" gives 3 and "1280" gives 1. The size tests run after that
    // one, so they see numbers that were really read.
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 64 || h < 64 || w > 16384 || h > 16384)
        throw runtime::CommandLineError(fmt::format("option '--window' needs WIDTHxHEIGHT (64..16384), not '{}'", text));
    return {w, h};
}

}  // namespace

// The names declared here are repeated as plain strings wherever an option is read, so a renamed
// option has to be changed there too; the compiler won't notice. An option declared without a
// check, such as --character, has its value examined later, when it is used.
runtime::CommandLine DeclareOptions() {
    std::string scenes;
    // Joins the names for the help text, with the separator before each name but the first: "a",
    // then "a, b".
    for (const std::string& name : Scenes::Names()) scenes += (scenes.empty() ? "" : ", ") + name;
    // Copied into strings because OneOf is given a vector of them, which is then moved in.
    std::vector<std::string> levels(runtime::LogLevels.begin(), runtime::LogLevels.end());
    CommandLine cli;
    cli.Flag("help", "show this help and exit")
        .Alias('h', "help")
        .Flag("version", "print the version and exit")
        .Alias('V', "version")
        .Option("log-level", "LEVEL", "trace, debug, info (default), warn, error, critical or off; overrides SPDLOG_LEVEL",
                CommandLine::OneOf(std::move(levels)))
        .Flag("headless", "run without a window or sound device, with a fixed frame time")
        .Option("frames", "N", "stop after N frames", CommandLine::WholeNumber(1, MaxFrames))
        .Option("dt", "S", "fixed frame time in seconds (headless default 0.01; windowed: measured unless given)",
                CommandLine::RealNumber(1e-6, 1.0))
        .Option("scene", "NAME", "open this scene instead of the first one: " + scenes, CommandLine::OneOf(Scenes::Names()))
        .Option("window", "WxH", "window size in screen units (default: as stored by the settings, first 1280x720)",
                [](const std::string&, const std::string& value) { WindowSize(value); })
        .Flag("fullscreen", "start fullscreen at the display's size (F11 toggles)")
        .Flag("windowed", "start in a window, even when the settings say fullscreen")
        .Flag("no-vsync", "do not wait for the display; the frame limiter holds the target rate")
        .Option("samples", "N", "multisampling of the window image: 0 (off), 2, 4 (default) or 8",
                CommandLine::OneOf({"0", "2", "4", "8"}))
        .Option("screenshot", "FILE", "write the last frame of the run (see --frames) as a PNG and exit")
        .Option("record", "FILE", "record --frames N frames (default 60) of a bot-vs-bot round into an MP4 file and exit")
        .Option("seed", "S", "headless match: nudge the starting places with this seed", CommandLine::WholeNumber(0, 4'000'000'000))
        .Flag("no-fluid", "draw blood as plain drops instead of the liquid layer")
        .Flag("vs-computer", "the computer drives the right fighter")
        .Flag("idle", "headless match with no input for either fighter")
        .Flag("bot-vs-bot", "headless match with a bot driving each fighter")
        .Flag("walk", "headless match with the left fighter holding its forward key, the other idle")
        .Flag("walk-back", "headless match with the left fighter holding its back key, the other idle")
        .Option("player", "PLAN", "headless match with a scripted left fighter (see the README), the other idle or --vs-computer",
                [](const std::string&, const std::string& value) {
                    // Parsed here for its exceptions alone, so that a bad plan is refused along
                    // with the other options; RunHeadless parses the text again for the plan
                    // itself. invalid_argument becomes CommandLineError so that the message names
                    // the option.
                    try {
                        Scenes::PlayerPlan::Parse(value);
                    } catch (const std::invalid_argument& e) {
                        throw runtime::CommandLineError(fmt::format("option '--player': {}", e.what()));
                    }
                })
        .Option("track", "S", "headless match: report each fighter's track, sampled every S seconds", CommandLine::RealNumber(0.01, 10))
        .Flag("blows", "headless match: list every blow each fighter took (when, by and on which part, how fast, what it took)")
        .Option("character", "FILE", "build both fighters from this character file instead of the bundled wrestler")
        .Option("arena", "FILE", "set the match up from this arena file (gravity, mat, start) instead of the bundled ring")
        .Option("dismember", "N", "headless match: limbs tear at N (the settings' threshold, 500..10000)",
                CommandLine::RealNumber(500, 10000))
        .Option("seconds", "T", "headless match: stop after T seconds of game time (default 60; 120 a round with --rounds)",
                CommandLine::RealNumber(0, 3600))
        .Option("rounds", "N", "headless match: play N rounds through the match controller, one JSON line each",
                CommandLine::WholeNumber(1, 10'000))
        .Flag("host", "headless: host a local-network match (see --port, --rounds); a bot plays this side")
        .Option("join", "HOST:PORT", "headless: join a local-network match (see --rounds); a bot plays this side",
                [](const std::string&, const std::string& value) { Scenes::ParseJoinAddress(value); })
        .Option("port", "P", "--host: the game's UDP port (default 7777; 0 picks a free one)", CommandLine::WholeNumber(0, 65535))
        .Option("save-replay", "FILE", "headless match: write the round's replay to FILE")
        .Option("replay", "FILE", "open the replay FILE in the match scene (headless: play it once and report)")
        .Option("render-video", "FILE", "with --replay: render the replay off-screen into an MP4 video with its sound and exit (see --window, --fps)")
        .Option("fps", "N", "--render-video: video frames per second, 1..120 (default 30)", CommandLine::WholeNumber(1, 120))
        .Flag("dev", "developer tools in every scene: drag bodies with the mouse, fly the camera (O, W/A/S/D)")
        .Option("menu-screen", "N", "menu: fly to screen N after the first second (for screenshots)", CommandLine::WholeNumber(0, 6))
        .Option("workers", "N", "worker threads for the particle jobs (default: one per CPU this process may run on)",
                CommandLine::WholeNumber(1, runtime::JobArena::MaxWorkers));
    return cli;
}

// Returns quietly when the options fit together and throws at the first conflict, so a command
// line with several conflicts reports one of them. It reads options without changing them.
void CheckCombinations(const runtime::CommandLine& cli) {
    if (cli.Has("headless") && cli.Has("screenshot"))
        throw runtime::CommandLineError("--screenshot needs a window; drop --headless");
    if (cli.Has("host") && cli.Has("join")) throw runtime::CommandLineError("--host and --join exclude each other");
    if (!cli.Has("headless") && (cli.Has("host") || cli.Has("join")))
        throw runtime::CommandLineError("--host and --join are headless runs; windowed play goes through the menu");
    if (cli.Has("headless") && cli.Has("record")) throw runtime::CommandLineError("--record needs a window; drop --headless");
    // Counts how many of the options that pick a driver are present, each adding 0 or 1: --walk
    // alone gives 1 and passes, --walk with --idle gives 2 and is refused. --vs-computer isn't
    // counted, because it may accompany --player. A new driver option belongs in this list and in
    // the choice made by RunHeadless.
    int drives = 0;
    for (const char* drive : {"idle", "bot-vs-bot", "walk", "walk-back", "player"}) drives += cli.Has(drive);
    if (drives > 1) throw runtime::CommandLineError("--idle, --bot-vs-bot, --walk, --walk-back and --player exclude each other");
    if (cli.Has("fullscreen") && cli.Has("windowed")) throw runtime::CommandLineError("--fullscreen and --windowed exclude each other");
    if (cli.Has("render-video")) {
        if (!cli.Has("replay")) throw runtime::CommandLineError("--render-video renders a replay: give it with --replay FILE");
        // These either choose another kind of run or set the length or pace, which the render
        // takes from the replay's duration and --fps: at 30 frames per second each frame lasts
        // 1/30 s.
        for (const char* other : {"headless", "record", "screenshot", "frames", "dt"})
            if (cli.Has(other))
                throw runtime::CommandLineError(fmt::format("--render-video draws off-screen at its own pace; drop --{}", other));
    }
    // Without --frames the value reads as 0 here and passes. With it, 100000 is accepted and
    // 100001 refused, although --frames alone allows far more.
    if (cli.Has("record") && cli.Integer("frames", 0) > MaxRecordedFrames)
        throw runtime::CommandLineError(fmt::format("--record takes at most {} frames", MaxRecordedFrames));
}

// 0 stands for no choice. It can't be typed by the user, as --workers starts at 1.
void ConfigureJobs(const runtime::CommandLine& cli) {
    runtime::JobArena::SetDefaultWorkers(int(cli.Integer("workers", 0)));
}

// Starts from the stored preferences and lets options override them one at a time; `stored` itself
// isn't changed, so an option holds for this run's window without touching the caller's
// preferences.
runtime::render::WindowOptions WindowFromOptions(const runtime::CommandLine& cli,
                                                 const Assets::Scripts::DisplayPreferences& stored) {
    runtime::render::WindowOptions window;
    window.Width = stored.Window.Width;
    window.Height = stored.Window.Height;
    // Width and height are replaced together or not at all; the pair is assigned through
    // references to both fields.
    if (const auto size = cli.Value("window")) std::tie(window.Width, window.Height) = WindowSize(*size);
    // --fullscreen wins over the stored value, and --windowed cancels it. With fullscreen stored:
    // no option gives fullscreen, --windowed gives a window. With a window stored, --fullscreen
    // alone changes the outcome.
    window.Fullscreen = cli.Has("fullscreen") || (stored.Fullscreen && !cli.Has("windowed"));
    // The option can switch vsync off but not on: if the preferences have it off, it stays off.
    window.VSync = stored.VSync && !cli.Has("no-vsync");
    // The sample count falls back to the default of WindowOptions, not to the stored preferences.
    window.Samples = int(cli.Integer("samples", window.Samples));
    return window;
}

// Besides returning the settings it writes the static Bot::Enabled, so it has to run before a
// match reads that switch, and a second call overwrites the first one's choice.
Scenes::GameLaunch LaunchFromOptions(const runtime::CommandLine& cli) {
    // --record implies a bot for each fighter, since what it records is a bot-vs-bot round.
    const bool botVsBot = cli.Has("bot-vs-bot") || cli.Has("record");
    // Assigned on each call rather than only switched on, so a launch without these options turns
    // the bot off.
    Assets::Scripts::Bot::Enabled = cli.Has("vs-computer") || botVsBot;
    // The largest seed allowed, 4000000000, still fits a 32-bit unsigned, whose maximum is
    // 4294967295. An empty Character or Arena means that none was named, and its check below is
    // skipped.
    Scenes::GameLaunch launch{.Seed = static_cast<unsigned>(cli.Integer("seed", 0)),
                              .BotVsBot = botVsBot,
                              .RenderFluid = !cli.Has("no-fluid"),
                              .Character = cli.Value("character").value_or(""),
                              .Arena = cli.Value("arena").value_or("")};
    // Read once here so a bad file stops the run with its message before anything starts.
    if (!launch.Character.empty()) Ragdolls::Engine::Physics::CharacterDefinition::Load(launch.Character);
    // The loaded definition is dropped, as with the character; what travels on in `launch` is the
    // path.
    if (!launch.Arena.empty()) Scenes::ArenaDefinition::Load(launch.Arena);
    return launch;
}

}  // namespace Launch
