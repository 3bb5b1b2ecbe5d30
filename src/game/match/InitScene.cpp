/*
 * Starts a background load in OnStart, then polls it on each clock update and copies its progress
 * to the text and bar. The loaded scene may take over only after the minimum show time: OnStart
 * closes that gate and OnUpdate opens it.
 */
#include "game/match/InitScene.h"

#include "game/frame/Clock.h"
#include "runtime/core/Log.h"
#include "runtime/core/SceneManager.h"
#include "runtime/core/Time.h"
#include "runtime/render/Screen.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

#include <cmath>
#include <fmt/format.h>

namespace Assets::Scripts {

using Ragdolls::Engine::Clock;

InitScene::Resolution InitScene::CappedResolution(Resolution screen) {
    if (screen.Height <= 720) return screen;
    // The 720.0 keeps the division in floating point. A 1125x1440 screen scales by 0.5 to a width
    // of 562.5, cut to 562.
    return {static_cast<int>(720.0 / screen.Height * screen.Width), 720};
}

std::string InitScene::ProgressText(float progress) {
    // Rounded, not cut: 0.456 reads "46%".
    return fmt::format("Loading... {}%", static_cast<long>(std::round(progress * 100)));
}

void InitScene::OnEnable() { _onUpdate = Clock::OnUpdate.Add([this] { OnUpdate(); }); }

void InitScene::OnDisable() {
    Clock::OnUpdate.Remove(_onUpdate);
    _onUpdate = 0;
}

void InitScene::OnStart() {
    // A desktop window keeps the size the player gave it (a phone switches its panel mode), and
    // the desktop's screen saver is already held off while the game runs.
    const Resolution screen{runtime::render::Screen::Width(), runtime::render::Screen::Height()};
    if (const Resolution capped = CappedResolution(screen); capped != screen)
        runtime::Log::Info("init", "drawing at {}x{} would suit a phone; the desktop window stays {}x{}", capped.Width,
                           capped.Height, screen.Width, screen.Height);
    if (_loading) return;  // one load per loader
    _loading = runtime::SceneManager::LoadSceneAsync(SceneToLoad);
    // Without a minimum time the scene may activate as soon as it is loaded.
    _loading->AllowSceneActivation = MinimumShowTime <= 0;
}

void InitScene::OnUpdate() {
    if (!_loading || _loading->IsDone) return;
    // Real time, so a time scale of 0 cannot hold the loader up.
    _shownFor += runtime::Time::UnscaledDeltaTime();
    if (_shownFor >= MinimumShowTime) _loading->AllowSceneActivation = true;
    if (LoadingText) LoadingText->SetText(ProgressText(_loading->Progress));
    if (ProgressBar) ProgressBar->SetFillAmount(_loading->Progress);
}

}  // namespace Assets::Scripts
