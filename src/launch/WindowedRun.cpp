/*
 * Opens the game's window, applies the command line and runs frames until a quit or a frame count
 * is reached. A replay or a recording goes straight to the match scene; otherwise the named scene
 * or the first one loads. Recording then takes over the run, while the other paths share one frame
 * runner, may pick a menu screen after a settling stretch, and may end in a screenshot.
 */
#include "launch/WindowedRun.h"

#include "game/devtools/DevToolsAttacher.h"
#include "game/match/MenuCamera.h"
#include "launch/ClipToFile.h"
#include "game/replay/ReplayFile.h"
#include "game/match/ReplayOpener.h"
#include "launch/LaunchOptions.h"
#include "runtime/app/Application.h"
#include "runtime/core/Object.h"
#include "runtime/core/SceneManager.h"
#include "scenes/Scenes.h"

#include <algorithm>
#include <limits>
#include <string>

namespace Launch {

int RunWindowed(const runtime::CommandLine& cli) {
    const auto screenshot = cli.Value("screenshot");
    // Without a count, a screenshot run lasts 30 frames and a plain run goes on until a quit,
    // which -1 stands for.
    const long frames = cli.Integer("frames", screenshot ? 30 : -1);
    // The stored display settings, under whatever the command line says.
    runtime::Application app({.Headless = false, .DataDirectory = {}}, {}, [&cli](runtime::render::WindowOptions& window) {
        window = WindowFromOptions(cli, Assets::Scripts::DisplayPreferences::Read());
    });
    // F11 is a display setting too: the next start opens the way this one was left.
    app.GetWindow()->OnFullscreenChanged.Add([](bool fullscreen) {
        // Reads the stored settings afresh so that only the fullscreen choice changes and
        // command-line overrides are not saved with it.
        Assets::Scripts::DisplayPreferences display = Assets::Scripts::DisplayPreferences::Read();
        display.Fullscreen = fullscreen;
        display.Save();
    });
    Scenes::RegisterAll(LaunchFromOptions(cli));
    if (const auto replay = cli.Value("replay")) Assets::Scripts::ReplayOpener::Create(Assets::Scripts::ReplayFile::Load(*replay));
    const bool straightToMatch = cli.Has("replay") || cli.Has("record");
    runtime::SceneManager::LoadScene(straightToMatch ? std::string("Game") : cli.Value("scene").value_or(Scenes::First));
    if (cli.Has("dev")) Ragdolls::Testing::DevToolsAttacher::Install();
    if (const auto clip = cli.Value("record")) {
        // Asks for the count again because a clip defaults to 60 frames, not to an endless run.
        RecordClipToFile(app, *clip, cli.Integer("frames", 60));
        return 0;
    }
    // A fixed frame time makes a windowed run replay a headless one frame for frame.
    const auto run = [&](long count) {
        if (cli.Has("dt"))
            app.RunFrames(count < 0 ? std::numeric_limits<long>::max() : count,
                          static_cast<float>(cli.Number("dt", 0.01)));
        else
            app.Run(count);
    };
    long framesLeft = frames;
    if (const long screen = cli.Integer("menu-screen", -1); screen >= 0) {
        constexpr long settleFrames = 60;
        run(settleFrames);
        // The settling frames count towards the total: 100 leaves 40, while 30 leaves the minimum
        // of 1.
        framesLeft = frames < 0 ? -1 : std::max(1L, frames - settleFrames);
        if (auto* camera = runtime::Object::FindObjectOfType<Assets::Scripts::MenuCamera>()) camera->SelectMenu(int(screen));
    }
    if (!screenshot) {
        run(framesLeft);
        return 0;
    }
    // A request captures the next drawn frame, so it is made just before the last one: of 30
    // frames, 29 run first and the 30th is saved.
    run(framesLeft - 1);
    app.RequestScreenshot(*screenshot);
    run(1);
    return 0;
}

}  // namespace Launch
