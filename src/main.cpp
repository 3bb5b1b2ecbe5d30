// ringside: the game's executable.
#include "game/devtools/DevToolsAttacher.h"
#include "game/frame/Clock.h"
#include "game/match/MenuCamera.h"
#include "game/platform/ClipToFile.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayOpener.h"
#include "game/wrestler/Bot.h"
#include "runtime/app/Application.h"
#include "runtime/app/CommandLine.h"
#include "runtime/core/Object.h"
#include "runtime/core/SceneManager.h"
#include "runtime/physics/World.h"
#include "runtime/render/Window.h"
#include "scenes/GameScene.h"
#include "scenes/HeadlessMatch.h"
#include "scenes/HeadlessNetMatch.h"
#include "scenes/SandboxScene.h"
#include "scenes/Scenes.h"

#include <fmt/format.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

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
    return {.Seed = static_cast<unsigned>(cli.Integer("seed", 0, 0, 4'000'000'000)), .BotVsBot = botVsBot,
            .RenderFluid = !cli.Has("no-fluid")};
}

int RunWindowed(const runtime::CommandLine& cli) {
    const auto screenshot = cli.Value("screenshot");
    const long frames = cli.Integer("frames", screenshot ? 30 : -1, 1, 100'000'000);
    runtime::Application app({.Headless = false, .DataDirectory = {}}, WindowFromOptions(cli));
    Scenes::RegisterAll(LaunchFromOptions(cli));
    if (const auto replay = cli.Value("replay")) Assets::Scripts::ReplayOpener::Create(Assets::Scripts::ReplayFile::Load(*replay));
    const bool straightToMatch = cli.Has("replay") || cli.Has("record");
    runtime::SceneManager::LoadScene(straightToMatch ? std::string("Game") : cli.Value("scene").value_or(Scenes::First));
    if (cli.Has("dev")) Ragdolls::Testing::DevToolsAttacher::Install();
    if (const auto clip = cli.Value("record")) {
        RecordClipToFile(app, *clip, cli.Integer("frames", 60, 1, 100'000));
        return 0;
    }
    // A fixed frame time makes a windowed run replay a headless one frame for frame.
    const auto run = [&](long count) {
        if (cli.Has("dt"))
            app.RunFrames(count < 0 ? std::numeric_limits<long>::max() : count,
                          static_cast<float>(cli.Number("dt", 0.01, 1e-6, 1.0)));
        else
            app.Run(count);
    };
    long framesLeft = frames;
    if (const long screen = cli.Integer("menu-screen", -1, 0, 6); screen >= 0) {
        constexpr long settleFrames = 60;
        run(settleFrames);
        framesLeft = frames < 0 ? -1 : std::max(1L, frames - settleFrames);
        if (auto* camera = runtime::Object::FindObjectOfType<Assets::Scripts::MenuCamera>()) camera->SelectMenu(int(screen));
    }
    if (!screenshot) {
        run(framesLeft);
        return 0;
    }
    run(framesLeft - 1);
    app.RequestScreenshot(*screenshot);
    run(1);
    return 0;
}

void PrintLine(const std::string& line) {
    fmt::print("{}\n", line);
    std::fflush(stdout);
}

Scenes::HeadlessNetOptions NetFromOptions(const runtime::CommandLine& cli) {
    Scenes::HeadlessNetOptions net{.Host = cli.Has("host"), .Rounds = int(cli.Integer("rounds", 1, 1, 10'000)),
                                   .Seconds = cli.Number("seconds", 120, 0, 3600)};
    if (const auto join = cli.Value("join")) {
        const Scenes::JoinAddress address = Scenes::ParseJoinAddress(*join);
        net.Address = address.Host;
        net.Port = address.Port;
    } else {
        net.Port = static_cast<std::uint16_t>(cli.Integer("port", net.Port, 0, 65535));
    }
    return net;
}

int RunHeadless(const runtime::CommandLine& cli) {
    const long frames = cli.Integer("frames", 1000, 0, 100'000'000);
    const float dt = static_cast<float>(cli.Number("dt", 0.01, 1e-6, 1.0));
    const bool networked = cli.Has("host") || cli.Has("join");
    const Scenes::HeadlessNetOptions net = networked ? NetFromOptions(cli) : Scenes::HeadlessNetOptions{};
    runtime::Application app({.Headless = true, .DataDirectory = {}});
    Scenes::RegisterAll(LaunchFromOptions(cli));
    if (networked) {
        Scenes::RunHeadlessNetMatch(net, PrintLine);
        return 0;
    }
    if (const auto replay = cli.Value("replay")) {
        fmt::print("{}\n", Scenes::RunHeadlessReplay(*replay));
        return 0;
    }
    if (cli.Has("idle") || cli.Has("bot-vs-bot") || cli.Has("walk") || cli.Has("walk-back")) {
        using Control = Scenes::HeadlessMatchOptions::Control;
        const bool rounds = cli.Has("rounds");
        const Control drive = cli.Has("bot-vs-bot")  ? Control::BotVsBot
                              : cli.Has("walk")      ? Control::Forward
                              : cli.Has("walk-back") ? Control::Back
                                                     : Control::Idle;
        const Scenes::HeadlessMatchOptions match{.Seed = static_cast<unsigned>(cli.Integer("seed", 0, 0, 4'000'000'000)),
                                                 .Drive = drive,
                                                 .Seconds = cli.Number("seconds", rounds ? 120 : 60, 0, 3600),
                                                 .SaveReplay = cli.Value("save-replay").value_or(""),
                                                 .DismemberThreshold = static_cast<float>(cli.Number("dismember", 0, 500, 10000))};
        if (rounds)
            Scenes::RunHeadlessRounds(match, int(cli.Integer("rounds", 1, 1, 10'000)), PrintLine);
        else
            fmt::print("{}\n", Scenes::RunHeadlessMatch(match));
        return 0;
    }
    const std::string scene = cli.Value("scene").value_or(Scenes::First);
    runtime::SceneManager::LoadScene(scene);
    app.RunFrames(frames, dt);
    if (scene == "sandbox")
        fmt::print("{}\n", Scenes::SandboxReport());
    else
        fmt::print("{{\"frames\":{},\"physics_steps\":{}}}\n", frames, runtime::physics::World::Instance().StepCount());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    spdlog::set_default_logger(spdlog::stderr_color_mt("ringside"));  // stdout carries the reports
    runtime::CommandLine cli = DeclareOptions();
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
        if (cli.Has("headless") && cli.Has("screenshot"))
            throw runtime::CommandLineError("--screenshot needs a window; drop --headless");
        if (cli.Has("host") && cli.Has("join")) throw runtime::CommandLineError("--host and --join exclude each other");
        if (!cli.Has("headless") && (cli.Has("host") || cli.Has("join")))
            throw runtime::CommandLineError("--host and --join are headless runs; windowed play goes through the menu");
        if (cli.Has("headless") && cli.Has("record")) throw runtime::CommandLineError("--record needs a window; drop --headless");
        return cli.Has("headless") ? RunHeadless(cli) : RunWindowed(cli);
    } catch (const runtime::CommandLineError& e) {
        fmt::print(stderr, "ringside: {}\n(see ringside --help)\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        fmt::print(stderr, "ringside: {}\n", e.what());
        return 1;
    }
}
