#include "game/replay/ReplayOverlay.h"

#include "game/match/model/MatchState.h"
#include "game/platform/RecordButtonHandlers.h"
#include "game/replay/ReplayManager.h"
#include "runtime/core/Object.h"
#include "runtime/core/Time.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/EventTrigger.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>

namespace Assets::Scripts {

float ReplayOverlay::PlaybackShare() {
    const ReplayManager* manager = ReplayManager::Instance.Get();
    if (!manager || manager->ActiveReplay.FrameCount() < 2) return 0;
    const float last = static_cast<float>(manager->ActiveReplay.FrameCount() - 1);
    return std::clamp(manager->PlaybackFrame / last, 0.0f, 1.0f);
}

void ReplayOverlay::OnEnable() {
    ReplayManager* manager = ReplayManager::Instance.Get();
    if (manager && manager->ReplayControlZone.Get() != ScrubZone.Get()) manager->SetReplayControlZone(ScrubZone.Get());
    Update();
}

void ReplayOverlay::OnDisable() {
    // Closed under a held pointer (the back key): the release never reaches a hidden control.
    // A scrub left on would hold the playback still behind the end menu, and a recording left
    // running would never end its clip and keep the overlay transparent.
    if (ReplayManager::Instance && ReplayManager::Instance->Scrubbing()) ReplayManager::Instance->EndScrub();
    auto* screen = GetObject().GetComponent<runtime::ui::CanvasGroup>();
    if (screen && screen->Alpha == 0) RecordButtonHandlers::OnRecordReleased(screen);  // transparent only while recording
}

void ReplayOverlay::Update() {
    const float share = PlaybackShare();
    if (Progress) Progress->SetFillAmount(share);
    if (TimeLabel && ReplayManager::Instance) {
        const double length = ReplayManager::Instance->ActiveReplay.Duration(runtime::Time::FixedDeltaTime());
        TimeLabel->SetText(fmt::format("{:.1f} / {:.1f} s", share * length, length));
    }
    if (RecordButton && RecordButton->ActiveSelf() != MatchState::Current.RecordingSupported) RecordButton->SetActive(MatchState::Current.RecordingSupported);
}

}  // namespace Assets::Scripts
