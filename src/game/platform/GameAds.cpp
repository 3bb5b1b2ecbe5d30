/*
 * Sets up the advertising service once the state of consent is known, then decides when an advert
 * is due and of which kind. OnEnable reads the stored answer and either goes straight to Init or
 * first asks the consent service, where success and failure both lead to Init. Clock updates
 * advance two timers, TryShowAd measures them against the caller's threshold, and closing an
 * advert sets them back. Consent, timers and forms are static, so they carry over from one GameAds
 * object to the next.
 */
#include "game/platform/GameAds.h"

#include "game/frame/Clock.h"
#include "game/match/model/MatchState.h"
#include "runtime/app/ApplicationFocus.h"
#include "runtime/core/Log.h"
#include "runtime/core/Object.h"
#include "runtime/core/Time.h"
#include "runtime/device/AdServices.h"
#include "runtime/storage/KeyValueStore.h"

namespace Assets::Scripts {

using Ragdolls::Engine::Clock;
using namespace runtime::device;

bool GameAds::backupConsentUsed = false;
bool GameAds::backupAccepted = false;
float GameAds::TimeSinceLastAd = 0;
float GameAds::_timeSinceUnskippable = 0;
runtime::Ref<GameAds> GameAds::Instance;
std::unique_ptr<ConsentForm> GameAds::consentForm;
std::unique_ptr<ConsentForm> GameAds::_retiredForm;
std::optional<Consent> GameAds::currentConsent;

namespace {

constexpr const char* Tag = "ads";
// A video replaces the interstitial once this many thresholds have passed since the last one.
constexpr float VideoThresholds = 5;
// The ad types the service carries on with when the app has the focus back.
constexpr int ResumedTypes = 8;

// The returned callback owns its line, so it can be called long after the string it was made from
// is gone.
std::function<void()> Says(std::string line) {
    return [line = std::move(line)] { runtime::Log::Info(Tag, "{}", line); };
}

std::function<void(int)> Answers(std::string permission) {
    return [permission = std::move(permission)](int result) {
        runtime::Log::Info(Tag, "{} permission {}", permission, result == 0 ? "granted" : "grant refused");
    };
}

/// The service's name and ". ", the start of its own progress lines.
std::string Service() { return std::string(AdServices::Instance().Ads().Name()) + ". "; }

}  // namespace

void GameAds::OnEnable() {
    Instance = this;
    const auto& store = runtime::KeyValueStore::Instance();
    backupConsentUsed = store.GetInt("backupConsentUsed") == 1;
    backupAccepted = store.GetInt("backupAccepted") == 1;
    // Consent learned by an earlier GameAds in this run is still here, so the service is not asked
    // twice.
    if (currentConsent) {
        Init();
    } else {
        AdServices::Instance().Consents().RequestConsentInfoUpdate(
            appKey, {.OnConsentInfoUpdated = [self = runtime::Ref<GameAds>(this)](const Consent& consent) {
                         if (self) self->OnConsentInfoUpdated(consent);
                     },
                     .OnFailedToUpdateConsentInfo = [self = runtime::Ref<GameAds>(this)](const std::string&) {
                         // Advertising starts even without consent information; Init then falls
                         // back on the stored answer or an empty consent.
                         if (self) self->Init();
                     }});
    }
    _onUpdate = Clock::OnUpdate.Add([this] { OnUpdate(); });
    _onFocus = runtime::ApplicationFocus::OnChanged.Add([](bool focused) {
        if (focused) AdServices::Instance().Ads().OnResume(ResumedTypes);
    });
}

void GameAds::OnDisable() {
    Clock::OnUpdate.Remove(_onUpdate);
    runtime::ApplicationFocus::OnChanged.Remove(_onFocus);
}

void GameAds::OnUpdate() {
    // Time after the end of a round does not count toward the next advert.
    if (MatchState::Current.RoundEnded) return;
    // Unscaled, so pauses and changes of game speed do not alter the wait between adverts.
    const float dt = runtime::Time::UnscaledDeltaTime();
    TimeSinceLastAd += dt;
    _timeSinceUnskippable += dt;
}

void GameAds::Init() {
    AdProvider& ads = AdServices::Instance().Ads();
    ads.SetLogLevel(AdLogLevel::None);
    ads.DisableLocationPermissionCheck();
    ads.DisableWriteExternalStoragePermissionCheck();
    ads.SetChildDirectedTreatment(false);
    ads.MuteVideosIfCallsMuted(true);
    ads.SetAutoCache(AdType::Interstitial, true);
    ads.SetAutoCache(AdType::NonSkippableVideo, true);
    // The answer from the game's own dialog outranks the consent service's; with neither, a
    // default AdConsent is passed. An answer given later takes effect only when Init runs again.
    const AdConsent consent = backupConsentUsed ? AdConsent{backupAccepted}
                              : currentConsent  ? AdConsent{*currentConsent}
                                                : AdConsent{};
    ads.Initialize(appKey, AdType::Interstitial | AdType::NonSkippableVideo, consent);
    ads.SetInterstitialCallbacks(InterstitialCallbacks());
    ads.SetNonSkippableVideoCallbacks(VideoCallbacks());
}

void GameAds::TryShowAd(float timeThreshold) {
    if (TimeSinceLastAd < timeThreshold) return;
    if (!Instance) return;  // a scene without advertising
    const auto& store = runtime::KeyValueStore::Instance();
    AdProvider& ads = AdServices::Instance().Ads();
    // Either kind of recorded answer is enough to leave the question out. Otherwise the form and
    // the game's own dialog are both put up, and OnConsentFormOpened takes the dialog away once
    // the service reports the form open, so the dialog serves when the form does not open. The
    // advert below is attempted in both cases.
    if (store.GetInt("consentAsked") != 0 || store.GetInt("backupConsentUsed") != 0) {
        ads.RequestAndroidMPermissions(PermissionCallbacks());
    } else {
        if (consentForm) consentForm->ShowAsDialog();
        if (Instance->ConsentBackup) Instance->ConsentBackup->SetActive(true);
    }
    // With a threshold of 60 s a video is chosen once more than 300 s have passed since the last
    // video closed; until then it is an interstitial.
    const bool video = _timeSinceUnskippable > VideoThresholds * timeThreshold;
    // The timers are not reset here but when an advert closes, so if nothing could be shown the
    // next call tries again.
    if (!ads.Show(video ? AdType::NonSkippableVideo : AdType::Interstitial)) Instance->ShowOfflineAd();
}

void GameAds::ShowOfflineAd() {
    if (OfflineAds.empty()) return;
    // The last panel is drawn only when it is the only one.
    std::uniform_int_distribution<std::size_t> pick(0, OfflineAds.size() > 1 ? OfflineAds.size() - 2 : 0);
    if (const runtime::Ref<runtime::Object>& ad = OfflineAds[pick(_random)]) ad->SetActive(true);
}

void GameAds::OnConsentInfoUpdated(const Consent& consent) {
    currentConsent = consent;
    // The form is built as soon as the consent information arrives, so that it can be loading well
    // before TryShowAd wants it.
    BuildConsentForm();
    Init();
}

void GameAds::BuildConsentForm() {
    // This can run inside the old form's own closed callback, by way of OnConsentFormClosed.
    // Parking that form here keeps it alive until the next rebuild instead of destroying it while
    // it is still calling.
    _retiredForm = std::move(consentForm);
    // Loaded and error answers need nothing: an unloaded form is simply not shown.
    consentForm = AdServices::Instance().Consents().BuildForm(
        {.OnConsentFormOpened = &GameAds::OnConsentFormOpened, .OnConsentFormClosed = &GameAds::OnConsentFormClosed});
    consentForm->Load();
}

// Static, because the form can outlast the GameAds that built it; the object in charge now is
// reached through Instance.
void GameAds::OnConsentFormOpened() {
    if (Instance && Instance->ConsentBackup) Instance->ConsentBackup->SetActive(false);
}

void GameAds::OnConsentFormClosed(const Consent& consent) {
    currentConsent = consent;
    // A definite status is recorded, which stops TryShowAd from asking again. An unknown one
    // leaves the question open, so a fresh form is prepared for the next time.
    if (consent.Status != ConsentStatus::Unknown)
        runtime::KeyValueStore::Instance().SetInt("consentAsked", 1);
    else
        BuildConsentForm();
    AdServices::Instance().Ads().RequestAndroidMPermissions(PermissionCallbacks());
}

InterstitialListener GameAds::InterstitialCallbacks() {
    const std::string service = Service();
    // The listener passes a bool that the log line has no use for; the wrapper drops it.
    return {.OnLoaded = [loaded = Says(service + "Interstitial loaded")](bool) { loaded(); },
            .OnFailedToLoad = Says(service + "Interstitial failed"),
            .OnShowFailed = Says(service + "Interstitial show failed"),
            .OnShown = Says(service + "Interstitial opened"),
            .OnClicked = Says(service + "Interstitial clicked"),
            .OnClosed = [closed = Says(service + "Interstitial closed")] {
                closed();
                // Counted from the closing, so the time spent looking at the advert is not part of
                // the wait for the next one.
                TimeSinceLastAd = 0;
            },
            .OnExpired = Says(service + "Interstitial expired")};
}

NonSkippableVideoListener GameAds::VideoCallbacks() {
    return {.OnLoaded = [loaded = Says("NonSkippable Video loaded")](bool) { loaded(); },
            .OnFailedToLoad = Says("NonSkippable Video failed to load"),
            .OnShowFailed = Says(Service() + "NonSkippableVideo show failed"),
            .OnShown = Says("NonSkippable Video opened"),
            .OnFinished = Says("NonSkippable Video finished"),
            .OnClosed = [](bool finished) {
                runtime::Log::Info(Tag, "NonSkippable Video, finished:{}", finished ? "True" : "False");
                // A video restarts both timers, whether or not it was watched to the end; an
                // interstitial restarts only the first and so does not put off the next video.
                TimeSinceLastAd = 0;
                _timeSinceUnskippable = 0;
            },
            .OnExpired = Says("NonSkippable Video expired")};
}

PermissionListener GameAds::PermissionCallbacks() {
    return {.WriteExternalStorageResponse = Answers("WRITE_EXTERNAL_STORAGE"),
            .AccessCoarseLocationResponse = Answers("ACCESS_COARSE_LOCATION")};
}

}  // namespace Assets::Scripts
