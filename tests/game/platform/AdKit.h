#pragma once
// Advertising fixtures: the match bench with the scene's advertising (the game's own advert and
// the backup consent dialog), and stand-in services: one with adverts to show, one whose
// consent form is driven by the test.
#include "game/match/MatchKit.h"
#include "runtime/device/DesktopAdProvider.h"

#include <memory>
#include <vector>

namespace Assets::Scripts {
class CustomAd;
class GameAds;
}  // namespace Assets::Scripts
class GDPR;

namespace ads_tests {

/// An advertising service with inventory: every show succeeds and is recorded.
class StockedAds final : public runtime::device::DesktopAdProvider {
public:
    std::string_view Name() const override { return "StockedAds"; }
    bool Show(int adTypes) override {
        Shown.push_back(adTypes);
        return true;
    }
    /// The player closes the advert on screen.
    void CloseInterstitial() const { Interstitials().OnClosed(); }
    void CloseVideo(bool finished) const { Videos().OnClosed(finished); }

    std::vector<int> Shown;  ///< ad types, in order
};

class ScriptedForm;

/// A consent service whose answers the test gives: the update and the forms report through
/// the listeners they were handed, when the test says so.
class ScriptedConsents final : public runtime::device::ConsentProvider {
public:
    struct Record {
        runtime::device::ConsentInfoUpdateListener Update;
        std::vector<ScriptedForm*> Forms;  ///< every form built, in order (the game owns them)
        int Loads = 0;
        int Shows = 0;
        int Closes = 0;
    };
    void RequestConsentInfoUpdate(const std::string&, runtime::device::ConsentInfoUpdateListener listener) override {
        _record->Update = std::move(listener);
    }
    std::unique_ptr<runtime::device::ConsentForm> BuildForm(runtime::device::ConsentFormListener listener) override;
    /// Outlives the service, so a test can read it after handing the service over.
    std::shared_ptr<Record> Log() const { return _record; }

private:
    std::shared_ptr<Record> _record = std::make_shared<Record>();
};

/// A form that owns its listener, as a real one does, so a form the game drops from inside
/// its own callback is caught.
class ScriptedForm final : public runtime::device::ConsentForm {
public:
    ScriptedForm(runtime::device::ConsentFormListener listener, std::shared_ptr<ScriptedConsents::Record> record)
        : Listener(std::move(listener)), _record(std::move(record)) {}
    void Load() override { ++_record->Loads; }
    bool IsLoaded() const override { return true; }
    void ShowAsDialog() override { ++_record->Shows; }
    /// The player closes the form; like a real one it carries on after telling the game.
    void Close(const runtime::device::Consent& consent) {
        Listener.OnConsentFormClosed(consent);
        ++_record->Closes;
    }

    runtime::device::ConsentFormListener Listener;

private:
    std::shared_ptr<ScriptedConsents::Record> _record;
};

/// The game's statics at program start, the match bench with advertising added, and the
/// services chosen before the advertising is enabled. Sets "backupConsentUsed" first when
/// `answered`, so that no consent dialog comes up.
class AdsBench {
public:
    explicit AdsBench(bool answered = true, std::unique_ptr<runtime::device::AdProvider> ads = nullptr,
                      std::unique_ptr<runtime::device::ConsentProvider> consents = nullptr);
    ~AdsBench();

    match_tests::Bench Match;
    Assets::Scripts::GameAds* Ads = nullptr;
    runtime::Object* Advert = nullptr;  ///< the game's own advert panel
    Assets::Scripts::CustomAd* Custom = nullptr;
    GDPR* Dialog = nullptr;

    bool AdvertShown() const;
    bool DialogShown() const;
    /// The service in use as a desktop one (StockedAds included); null for others.
    runtime::device::DesktopAdProvider* Desktop() const;
};

}  // namespace ads_tests
