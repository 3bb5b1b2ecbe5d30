/*
 * Freezes and mutes the game for as long as the advert panel is active. OnEnable stops time and
 * starts Countdown, which has to count unscaled time because the time scale is zero; OnDisable
 * gives sound and speed back and restarts the advert timer shared with GameAds.
 */
#include "game/platform/CustomAd.h"

#include "game/match/model/MatchState.h"
#include "game/platform/GameAds.h"
#include "game/settings/SettingsManager.h"
#include "runtime/audio/AudioListener.h"
#include "runtime/core/Object.h"
#include "runtime/core/Time.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

#include <cmath>
#include <string>

namespace Assets::Scripts {

void CustomAd::OnEnable() {
    runtime::Time::SetTimeScale(0);
    runtime::audio::AudioListener::SetVolume(0);
    // A panel shown again starts over: the timer back, the close button hidden.
    if (AdTimerImage) {
        AdTimerImage->GetObject().SetActive(true);
        AdTimerImage->SetFillAmount(1);
    }
    if (AdTimerText) AdTimerText->SetText(std::to_string(static_cast<int>(std::ceil(AdTime))));
    if (CloseButton) CloseButton->SetActive(false);
    StartRoutine(Countdown());
}

void CustomAd::OnDisable() {
    // Without a full game the scale stays 0, so closing the advert does not set play going.
    runtime::Time::SetTimeScale(MatchState::Current.FullGame ? SettingsManager::Current.GameSpeed : 0);
    runtime::audio::AudioListener::SetVolume(1);
    GameAds::TimeSinceLastAd = 0;
}

runtime::Routine CustomAd::Countdown() {
    float t = 0;  // s of real time shown
    while (true) {
        co_await runtime::EndOfFrame{};
        if (t > AdTime) {
            if (AdTimerImage) AdTimerImage->GetObject().SetActive(false);
            if (CloseButton) CloseButton->SetActive(true);
            co_return;
        }
        t += runtime::Time::UnscaledDeltaTime();
        if (AdTimerImage) AdTimerImage->SetFillAmount((AdTime - t) / AdTime);
        // Truncating and adding one rounds up: 4.98 s left shows 5 and 0.7 shows 1. A slight
        // overshoot such as -0.01 truncates to 0 and still shows 1.
        if (AdTimerText) AdTimerText->SetText(std::to_string(static_cast<int>(AdTime - t) + 1));
    }
}

}  // namespace Assets::Scripts
