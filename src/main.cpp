// ringside: the game's executable.
#include "game/frame/Clock.h"
#include "runtime/app/Application.h"
#include "runtime/app/CommandLine.h"
#include "runtime/core/SceneManager.h"
#include "runtime/physics/World.h"
#include "scenes/SandboxScene.h"
#include "scenes/Scenes.h"

#include <fmt/format.h>

#include <cstdio>

namespace {

runtime::CommandLine DeclareOptions() {
    runtime::CommandLine cli;
    cli.Flag("help", "show this help and exit")
        .Flag("version", "print the version and exit")
        .Flag("headless", "run without a window or sound device, with a fixed frame time")
        .Option("frames", "N", "stop after N frames")
        .Option("dt", "S", "frame time in seconds for headless runs (default 0.01)")
        .Option("scene", "NAME", "open this scene instead of the first one");
    return cli;
}

int RunHeadless(const runtime::CommandLine& cli) {
    const long frames = cli.Integer("frames", 1000, 0, 100'000'000);
    const float dt = static_cast<float>(cli.Number("dt", 0.01, 1e-6, 1.0));
    runtime::Application app({.Headless = true, .DataDirectory = {}});
    Scenes::RegisterAll();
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
        if (!cli.Has("headless")) {
            fmt::print(stderr, "ringside: this build has no window yet; run it with --headless\n");
            return 2;
        }
        return RunHeadless(cli);
    } catch (const runtime::CommandLineError& e) {
        fmt::print(stderr, "ringside: {}\n(see ringside --help)\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        fmt::print(stderr, "ringside: {}\n", e.what());
        return 1;
    }
}
