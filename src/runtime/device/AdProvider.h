#pragma once
// The advertising service as the game sees it: set-up switches, initialisation with the app key
// and a consent, full-screen adverts shown on request, and the runtime-permission prompt. A
// provider delivers every callback on the main thread. Ad types are bit codes and combine with |.
#include "runtime/device/ConsentProvider.h"

#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace runtime::device {

namespace AdType {
inline constexpr int Interstitial = 3;
inline constexpr int NonSkippableVideo = 128;
}  // namespace AdType

enum class AdLogLevel { None, Debug, Verbose };

/// What initialisation is told about consent: nothing known yet, the consent service's record,
/// or the player's plain yes or no.
using AdConsent = std::variant<std::monostate, Consent, bool>;

struct InterstitialListener {
    std::function<void(bool precache)> OnLoaded = {};
    std::function<void()> OnFailedToLoad = {};
    std::function<void()> OnShowFailed = {};
    std::function<void()> OnShown = {};
    std::function<void()> OnClicked = {};
    std::function<void()> OnClosed = {};
    std::function<void()> OnExpired = {};
};

struct NonSkippableVideoListener {
    std::function<void(bool precache)> OnLoaded = {};
    std::function<void()> OnFailedToLoad = {};
    std::function<void()> OnShowFailed = {};
    std::function<void()> OnShown = {};
    std::function<void()> OnFinished = {};
    std::function<void(bool finished)> OnClosed = {};
    std::function<void()> OnExpired = {};
};

/// Answers to the runtime-permission prompt: 0 granted, anything else refused.
struct PermissionListener {
    std::function<void(int result)> WriteExternalStorageResponse = {};
    std::function<void(int result)> AccessCoarseLocationResponse = {};
};

class AdProvider {
public:
    virtual ~AdProvider() = default;
    /// The service's name, the start of its progress log lines.
    virtual std::string_view Name() const = 0;

    virtual void SetLogLevel(AdLogLevel level) = 0;
    virtual void DisableLocationPermissionCheck() = 0;
    virtual void DisableWriteExternalStoragePermissionCheck() = 0;
    virtual void SetChildDirectedTreatment(bool childDirected) = 0;
    virtual void MuteVideosIfCallsMuted(bool mute) = 0;
    virtual void SetAutoCache(int adTypes, bool autoCache) = 0;
    /// Starts the service for `adTypes`; `appKey` is a secret and never logged.
    virtual void Initialize(const std::string& appKey, int adTypes, const AdConsent& consent) = 0;

    virtual void SetInterstitialCallbacks(InterstitialListener listener) = 0;
    virtual void SetNonSkippableVideoCallbacks(NonSkippableVideoListener listener) = 0;
    /// Shows an advert of one of `adTypes`; false when there is nothing to show.
    virtual bool Show(int adTypes) = 0;
    /// Asks the player for the permissions the service wants; the answers go to `listener`.
    virtual void RequestAndroidMPermissions(PermissionListener listener) = 0;
    /// The app has the focus back: adverts of `adTypes` carry on.
    virtual void OnResume(int adTypes) = 0;
};

}  // namespace runtime::device
