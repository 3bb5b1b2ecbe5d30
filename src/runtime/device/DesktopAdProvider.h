#pragma once
// The desktop's advertising service: it sets up like any other but has no inventory, so every
// request to show comes back empty and the game falls back on its own adverts. The desktop
// holds every permission, so a permission prompt is answered "granted" at once.
#include "runtime/device/AdProvider.h"

#include <vector>

namespace runtime::device {

class DesktopAdProvider : public AdProvider {
public:
    std::string_view Name() const override { return "DesktopAds"; }
    void SetLogLevel(AdLogLevel level) override { _logLevel = level; }
    void DisableLocationPermissionCheck() override {}
    void DisableWriteExternalStoragePermissionCheck() override {}
    void SetChildDirectedTreatment(bool) override {}
    void MuteVideosIfCallsMuted(bool) override {}
    void SetAutoCache(int adTypes, bool autoCache) override;
    void Initialize(const std::string& appKey, int adTypes, const AdConsent& consent) override;
    void SetInterstitialCallbacks(InterstitialListener listener) override { _interstitial = std::move(listener); }
    void SetNonSkippableVideoCallbacks(NonSkippableVideoListener listener) override { _video = std::move(listener); }
    bool Show(int adTypes) override;
    void RequestAndroidMPermissions(PermissionListener listener) override;
    void OnResume(int adTypes) override { _resumed.push_back(adTypes); }

    // What the game set up, for inspection.
    int Initializations() const { return _initializations; }
    int InitializedTypes() const { return _types; }
    int AutoCachedTypes() const { return _autoCached; }
    const AdConsent& InitialConsent() const { return _consent; }
    AdLogLevel LogLevel() const { return _logLevel; }
    const std::vector<int>& Resumed() const { return _resumed; }  ///< ad types of each resume, in order

protected:
    const InterstitialListener& Interstitials() const { return _interstitial; }
    const NonSkippableVideoListener& Videos() const { return _video; }

private:
    AdLogLevel _logLevel = AdLogLevel::Debug;
    int _autoCached = 0;
    int _types = 0;
    int _initializations = 0;
    AdConsent _consent;
    InterstitialListener _interstitial;
    NonSkippableVideoListener _video;
    std::vector<int> _resumed;
};

}  // namespace runtime::device
