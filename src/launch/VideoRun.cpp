#include "launch/VideoRun.h"

#include "game/replay/ReplayFile.h"
#include "launch/LaunchOptions.h"
#include "runtime/app/Application.h"
#include "launch/ReplayVideo.h"
#include "scenes/Scenes.h"

#include <fmt/format.h>

#include <chrono>
#include <csignal>
#include <cstdio>

namespace Launch {

namespace {

volatile std::sig_atomic_t s_stopAsked = 0;

// A render that is stopped (Ctrl+C, or the game that started it going away) still cleans up
// after itself: the frame loop sees the request and the unfinished video is removed.
void AskToStop(int) { s_stopAsked = 1; }

void PrintLine(const std::string& line) {
    fmt::print("{}\n", line);
    std::fflush(stdout);
}

}  // namespace

int RunVideoRender(const runtime::CommandLine& cli) {
    const std::string file = *cli.Value("render-video");
    const int fps = static_cast<int>(cli.Integer("fps", 30));
    // A video has the size asked for (or the default), never the player's stored window.
    const runtime::render::WindowOptions window = WindowFromOptions(cli, {});
    Assets::Scripts::Replay replay = Assets::Scripts::ReplayFile::Load(*cli.Value("replay"));
    runtime::Application app({.Headless = false, .DataDirectory = {}, .Offline = true}, window);
    Scenes::RegisterAll(LaunchFromOptions(cli));
    std::signal(SIGTERM, AskToStop);
    std::signal(SIGINT, AskToStop);
    const auto started = std::chrono::steady_clock::now();
    long shownPercent = -1;
    const auto progress = [&](long done, long total) {
        if (s_stopAsked) app.Quit();
        const long percent = done * 100 / total;
        if (percent == shownPercent) return;
        shownPercent = percent;
        PrintLine(fmt::format(R"({{"frame":{},"frames":{}}})", done, total));
    };
    const Scenes::ReplayVideoReport report =
        Scenes::RenderReplayVideo(app, std::move(replay), {.File = file, .FramesPerSecond = fps, .Progress = progress});
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    PrintLine(fmt::format(R"({{"video":"{}","frames":{},"fps":{},"width":{},"height":{},"sound":{},"seconds":{:.2f}}})", file,
                          report.Frames, fps, report.Width, report.Height, report.Sound, wall));
    return 0;
}

}  // namespace Launch
