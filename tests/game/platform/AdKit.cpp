/*
 * Builds the ads scene for a test around chosen ad and consent providers, then exposes the objects
 * that tests look at. The bench clears the static ad state before building and again on
 * destruction, because GameAds keeps it outside the scene.
 */
#include "AdKit.h"

#include "game/match/GameUI.h"
#include "game/platform/CustomAd.h"
#include "game/platform/GDPR.h"
#include "game/platform/GameAds.h"
#include "game/wrestler/Bot.h"
#include "runtime/core/Object.h"
#include "runtime/core/SceneManager.h"
#include "runtime/device/AdServices.h"
#include "runtime/storage/KeyValueStore.h"
#include "scenes/AdsBuilder.h"

using namespace Assets::Scripts;
using namespace runtime::device;

namespace ads_tests {

namespace {

void ResetStatics() {
    GameAds::TimeSinceLastAd = 0;
    GameAds::_timeSinceUnskippable = 0;
    GameAds::backupConsentUsed = false;
    GameAds::backupAccepted = false;
    GameAds::consentForm.reset();
    GameAds::currentConsent.reset();
    Bot::Enabled = false;
}

}  // namespace

std::unique_ptr<ConsentForm> ScriptedConsents::BuildForm(ConsentFormListener listener) {
    auto form = std::make_unique<ScriptedForm>(std::move(listener), _record);
    // The record keeps a plain pointer while the caller receives ownership, so an entry is usable
    // only as long as the caller keeps that form alive.
    _record->Forms.push_back(form.get());
    return form;
}

AdsBench::AdsBench(bool answered, std::unique_ptr<AdProvider> ads, std::unique_ptr<ConsentProvider> consents) {
    ResetStatics();
    // The stored answer and the providers go in before BuildAds, so they are already in place when
    // the scene's objects are created.
    if (answered) runtime::KeyValueStore::Instance().SetInt("backupConsentUsed", 1);
    if (ads) AdServices::Instance().UseAds(std::move(ads));
    if (consents) AdServices::Instance().UseConsents(std::move(consents));
    Scenes::BuildAds(runtime::SceneManager::ActiveScene());
    Ads = runtime::Object::FindObjectOfType<GameAds>();
    Advert = Ads->OfflineAds.front().Get();
    Custom = Advert->GetComponent<CustomAd>();
    Dialog = Ads->ConsentBackup->GetComponent<GDPR>();
    Match.StartRound();
}

AdsBench::~AdsBench() { ResetStatics(); }

bool AdsBench::AdvertShown() const { return Advert->ActiveSelf(); }

bool AdsBench::DialogShown() const { return Dialog->GetObject().ActiveSelf(); }

// Null when the provider in use is of another type, such as one passed to the constructor.
DesktopAdProvider* AdsBench::Desktop() const { return dynamic_cast<DesktopAdProvider*>(&AdServices::Instance().Ads()); }

}  // namespace ads_tests
