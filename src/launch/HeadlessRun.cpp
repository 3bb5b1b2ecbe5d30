/*
 * Runs the game without a window and picks one of four kinds of run from the command line. The
 * Application is built and the scenes registered first, since each kind needs both. Then the first
 * match wins: a network match, a replay, a match with a chosen driver, and otherwise a scene
 * stepped for a set number of frames. Results go to standard output, and each path that returns
 * gives 0.
 */
#include "launch/HeadlessRun.h"

#include "launch/LaunchOptions.h"
#include "runtime/app/Application.h"
#include "runtime/core/SceneManager.h"
#include "runtime/physics/World.h"
#include "launch/HeadlessMatch.h"
#include "launch/HeadlessNetMatch.h"
#include "scenes/SandboxScene.h"
#include "scenes/Scenes.h"

#include <fmt/format.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace Launch {

namespace {

// Flushes after each line, because standard output is usually block-buffered when piped and a
// reader would otherwise wait for rounds already finished.
void PrintLine(const std::string& line) {
    fmt::print("{}\n", line);
    std::fflush(stdout);
}

// With --join both the address and the port come from HOST:PORT and --port is not read; otherwise
// --port replaces the default port held in the options struct.
Scenes::HeadlessNetOptions NetFromOptions(const runtime::CommandLine& cli) {
    Scenes::HeadlessNetOptions net{.Host = cli.Has("host"), .Rounds = int(cli.Integer("rounds", 1)),
                                   .Seconds = cli.Number("seconds", 120)};
    if (const auto join = cli.Value("join")) {
        const Scenes::JoinAddress address = Scenes::ParseJoinAddress(*join);
        net.Address = address.Host;
        net.Port = address.Port;
    } else {
        // The cast loses nothing: DeclareOptions limits --port to 0..65535.
        net.Port = static_cast<std::uint16_t>(cli.Integer("port", net.Port));
    }
    return net;
}

}  // namespace

int RunHeadless(const runtime::CommandLine& cli) {
    // With both defaults the run covers 1000 * 0.01 = 10 s of game time.
    const long frames = cli.Integer("frames", 1000);
    const float dt = static_cast<float>(cli.Number("dt", 0.01));
    const bool networked = cli.Has("host") || cli.Has("join");
    const Scenes::HeadlessNetOptions net = networked ? NetFromOptions(cli) : Scenes::HeadlessNetOptions{};
    runtime::Application app({.Headless = true, .DataDirectory = {}});
    // LaunchFromOptions also sets the bot switch and loads the character and arena files named, so
    // it has to come before any match starts.
    Scenes::RegisterAll(LaunchFromOptions(cli));
    if (networked) {
        Scenes::RunHeadlessNetMatch(net, PrintLine);
        return 0;
    }
    if (const auto replay = cli.Value("replay")) {
        fmt::print("{}\n", Scenes::RunHeadlessReplay(*replay));
        return 0;
    }
    if (cli.Has("idle") || cli.Has("bot-vs-bot") || cli.Has("walk") || cli.Has("walk-back") || cli.Has("player")) {
        using Control = Scenes::HeadlessMatchOptions::Control;
        const bool rounds = cli.Has("rounds");
        // CheckCombinations refuses two of these together, so the order of the tests decides
        // nothing; --idle is what remains at the end.
        const Control drive = cli.Has("bot-vs-bot")  ? Control::BotVsBot
                              : cli.Has("walk")      ? Control::Forward
                              : cli.Has("walk-back") ? Control::Back
                              : cli.Has("player")    ? Control::Player
                                                     : Control::Idle;
        const Scenes::HeadlessMatchOptions match{.Seed = static_cast<unsigned>(cli.Integer("seed", 0)),
                                                 .Drive = drive,
                                                 .Plan = Scenes::PlayerPlan::Parse(cli.Value("player").value_or("")),
                                                 .Seconds = cli.Number("seconds", rounds ? 120 : 60),
                                                 .SaveReplay = cli.Value("save-replay").value_or(""),
                                                 .DismemberThreshold = static_cast<float>(cli.Number("dismember", 0)),
                                                 .TrackInterval = static_cast<float>(cli.Number("track", 0)),
                                                 .ListBlows = cli.Has("blows")};
        // Giving --rounds at all selects this path, even with a value of 1, and raises the default
        // time limit from 60 to 120 s.
        if (rounds)
            Scenes::RunHeadlessRounds(match, int(cli.Integer("rounds", 1)), PrintLine);
        else
            fmt::print("{}\n", Scenes::RunHeadlessMatch(match));
        return 0;
    }
    const std::string scene = cli.Value("scene").value_or(Scenes::First);
    runtime::SceneManager::LoadScene(scene);
    app.RunFrames(frames, dt);
    // The doubled braces are fmt's escape for single ones; "frames" repeats the number asked for,
    // while the physics steps are read from the world.
    if (scene == "sandbox")
        fmt::print("{}\n", Scenes::SandboxReport());
    else
        fmt::print("{{\"frames\":{},\"physics_steps\":{}}}\n", frames, runtime::physics::World::Instance().StepCount());
    return 0;
}

}  // namespace Launch
