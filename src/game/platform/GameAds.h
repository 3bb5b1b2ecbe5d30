#pragma once
// Adverts between rounds. Counts real playing time since the last advert (standing still from
// the end of a round until the next match scene starts), sets the advertising service up with
// the player's consent, and at the end screen shows a full-screen advert once enough time has
// been counted, or one of the game's own adverts when the service has none. The first request
// without a recorded consent also shows the consent form and the game's backup dialog.
//
// Stored ints: "consentAsked" (the service's form was answered), "backupConsentUsed" and
// "backupAccepted" (the backup dialog's answer, read when enabled). When the app has the focus
// back, the service is told to carry on.
#include "game/platform/AdAppKey.h"
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"
#include "runtime/device/AdProvider.h"
#include "runtime/device/ConsentProvider.h"

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Assets::Scripts {

class GameAds : public runtime::Component {
public:
    std::string appKey = AdAppKey();  ///< a secret: never logged or shown
    static bool backupConsentUsed;    ///< the backup dialog was answered
    static bool backupAccepted;       ///< ... with yes
    static float TimeSinceLastAd;       ///< s of real time counted since the last advert closed
    static float _timeSinceUnskippable; ///< s of real time counted since the last non-skippable video closed
    static runtime::Ref<GameAds> Instance;
    static std::unique_ptr<runtime::device::ConsentForm> consentForm;  ///< prepared for the next request
    static std::optional<runtime::device::Consent> currentConsent;     ///< kept across scene changes
    runtime::Ref<runtime::Object> ConsentBackup;             ///< the backup consent dialog
    std::vector<runtime::Ref<runtime::Object>> OfflineAds;   ///< the in-house advert panels

    /// Shows an advert when at least `timeThreshold` s have been counted since the last one.
    static void TryShowAd(float timeThreshold);
    /// Sets the advertising service up with the best consent known.
    void Init();
    /// Activates one in-house advert.
    void ShowOfflineAd();
    /// Per frame: the timers.
    void OnUpdate();
    /// Answers to the advertising service's permission prompt, logged.
    static runtime::device::PermissionListener PermissionCallbacks();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnConsentInfoUpdated(const runtime::device::Consent& consent);
    static void OnConsentFormOpened();
    static void OnConsentFormClosed(const runtime::device::Consent& consent);
    static void BuildConsentForm();
    static runtime::device::InterstitialListener InterstitialCallbacks();
    static runtime::device::NonSkippableVideoListener VideoCallbacks();

    // A form replaced from inside its own callback must outlive that callback.
    static std::unique_ptr<runtime::device::ConsentForm> _retiredForm;
    std::minstd_rand _random{std::random_device{}()};
    runtime::EventHandle _onUpdate = 0;
    runtime::EventHandle _onFocus = 0;
};

}  // namespace Assets::Scripts
