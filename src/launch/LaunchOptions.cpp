#include "launch/LaunchOptions.h"

#include "game/ragdoll/CharacterDefinition.h"
#include "game/wrestler/Bot.h"
#include "scenes/ArenaDefinition.h"

#include <fmt/format.h>

#include <cstdio>

namespace Launch {

runtime::CommandLine DeclareOptions() {
    runtime::CommandLine cli;
    cli.Flag("help", "show this help and exit")
        .Flag("version", "print the version and exit")
        .Flag("headless", "run without a window or sound device, with a fixed frame time")
        .Option("frames", "N", "stop after N frames")
        .Option("dt", "S", "fixed frame time in seconds (headless default 0.01; windowed: measured unless given)")
        .Option("scene", "NAME", "open this scene instead of the first one")
        .Option("window", "WxH", "window size in screen units (default 1280x720)")
        .Flag("fullscreen", "start fullscreen (F11 toggles)")
        .Flag("no-vsync", "do not wait for the display; the frame limiter holds the target rate")
        .Option("samples", "N", "multisampling of the window image: 0 (off), 2, 4 (default) or 8")
        .Option("screenshot", "FILE", "write the last frame of the run (see --frames) as a PNG and exit")
        .Option("record", "FILE", "record --frames N frames (default 60) of a bot-vs-bot round into an MP4 file and exit")
        .Option("seed", "S", "headless match: nudge the starting places with this seed")
        .Flag("no-fluid", "draw blood as plain drops instead of the liquid layer")
        .Flag("vs-computer", "the computer drives the right fighter")
        .Flag("idle", "headless match with no input for either fighter")
        .Flag("bot-vs-bot", "headless match with a bot driving each fighter")
        .Flag("walk", "headless match with the left fighter holding its forward key, the other idle")
        .Flag("walk-back", "headless match with the left fighter holding its back key, the other idle")
        .Option("player", "PLAN", "headless match with a scripted left fighter (see the README), the other idle or --vs-computer")
        .Option("track", "S", "headless match: report each fighter's track, sampled every S seconds")
        .Option("character", "FILE", "build both fighters from this character file instead of the bundled wrestler")
        .Option("arena", "FILE", "set the match up from this arena file (gravity, mat, start) instead of the bundled ring")
        .Option("dismember", "N", "headless match: limbs tear at N (the settings' threshold, 500..10000)")
        .Option("seconds", "T", "headless match: stop after T seconds of game time (default 60; 120 a round with --rounds)")
        .Option("rounds", "N", "headless match: play N rounds through the match controller, one JSON line each")
        .Flag("host", "headless: host a local-network match (see --port, --rounds); a bot plays this side")
        .Option("join", "HOST:PORT", "headless: join a local-network match (see --rounds); a bot plays this side")
        .Option("port", "P", "--host: the game's UDP port (default 7777; 0 picks a free one)")
        .Option("save-replay", "FILE", "headless match: write the round's replay to FILE")
        .Option("replay", "FILE", "open the replay FILE in the match scene (headless: play it once and report)")
        .Flag("dev", "developer tools in every scene: drag bodies with the mouse, fly the camera (O, W/A/S/D)")
        .Option("menu-screen", "N", "menu: fly to screen N after the first second (for screenshots)");
    return cli;
}

void CheckCombinations(const runtime::CommandLine& cli) {
    if (cli.Has("headless") && cli.Has("screenshot"))
        throw runtime::CommandLineError("--screenshot needs a window; drop --headless");
    if (cli.Has("host") && cli.Has("join")) throw runtime::CommandLineError("--host and --join exclude each other");
    if (!cli.Has("headless") && (cli.Has("host") || cli.Has("join")))
        throw runtime::CommandLineError("--host and --join are headless runs; windowed play goes through the menu");
    if (cli.Has("headless") && cli.Has("record")) throw runtime::CommandLineError("--record needs a window; drop --headless");
    int drives = 0;
    for (const char* drive : {"idle", "bot-vs-bot", "walk", "walk-back", "player"}) drives += cli.Has(drive);
    if (drives > 1) throw runtime::CommandLineError("--idle, --bot-vs-bot, --walk, --walk-back and --player exclude each other");
}

runtime::render::WindowOptions WindowFromOptions(const runtime::CommandLine& cli) {
    runtime::render::WindowOptions window;
    if (const auto size = cli.Value("window")) {
        int w = 0, h = 0;
        char extra = 0;
        if (std::sscanf(size->c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 64 || h < 64 || w > 16384 || h > 16384)
            throw runtime::CommandLineError(fmt::format("option '--window' needs WIDTHxHEIGHT (64..16384), not '{}'", *size));
        window.Width = w;
        window.Height = h;
    }
    window.Fullscreen = cli.Has("fullscreen");
    window.VSync = !cli.Has("no-vsync");
    window.Samples = int(cli.Integer("samples", window.Samples, 0, 8));
    return window;
}

Scenes::GameLaunch LaunchFromOptions(const runtime::CommandLine& cli) {
    const bool botVsBot = cli.Has("bot-vs-bot") || cli.Has("record");
    Assets::Scripts::Bot::Enabled = cli.Has("vs-computer") || botVsBot;
    Scenes::GameLaunch launch{.Seed = static_cast<unsigned>(cli.Integer("seed", 0, 0, 4'000'000'000)),
                              .BotVsBot = botVsBot,
                              .RenderFluid = !cli.Has("no-fluid"),
                              .Character = cli.Value("character").value_or(""),
                              .Arena = cli.Value("arena").value_or("")};
    // Read once here so a bad file stops the run with its message before anything starts.
    if (!launch.Character.empty()) Ragdolls::Engine::Physics::CharacterDefinition::Load(launch.Character);
    if (!launch.Arena.empty()) Scenes::ArenaDefinition::Load(launch.Arena);
    return launch;
}

}  // namespace Launch
