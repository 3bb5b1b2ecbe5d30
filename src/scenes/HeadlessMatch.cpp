/*
 * Plays one match by stepping the application with a fixed frame time, watched by a MatchProbe
 * whose report is returned. The run ends at the time limit, at a failure the probe notes or on a
 * quit request.
 */
#include "scenes/HeadlessMatch.h"

#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/app/Application.h"
#include "runtime/core/Object.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "scenes/MatchProbe.h"

namespace Scenes {

using Assets::Scripts::Wrestler;

std::string RunHeadlessMatch(const HeadlessMatchOptions& options) {
    auto& app = runtime::Application::Instance();
    runtime::SceneManager::LoadScene("Game");
    app.Frame(options.FrameTime);  // the scene loads at the end of this frame
    // Created after that frame, so that it belongs to the loaded match and not to the scene the
    // match replaces.
    auto& probe = runtime::Object::Create("MatchProbe").AddComponent<MatchProbe>();
    if (options.Drive == HeadlessMatchOptions::Control::Forward)
        for (Wrestler* w : runtime::Object::FindObjectsOfType<Wrestler>())
            runtime::input::Input::InjectKeyDown(w->Locomotion->WalkForward);
    const double start = runtime::Time::GameTime();
    while (runtime::Time::GameTime() - start < options.Seconds && !probe.AnyFailed() && !app.QuitRequested())
        app.Frame(options.FrameTime);
    // Reports the time really played: a match cut short gives less than Seconds, and the last
    // frame may run past it.
    return probe.Report(options.Seed, runtime::Time::GameTime() - start);
}

}  // namespace Scenes
