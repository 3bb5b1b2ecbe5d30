/*
 * Puts the consent question, stores the answer and swaps the question for the matching yes or no
 * panel. Closing only deactivates the object; the follow-up work sits in OnDisable, so it also
 * runs when something else hides the dialog.
 */
#include "game/platform/GDPR.h"

#include "game/platform/GameAds.h"
#include "runtime/core/Object.h"
#include "runtime/device/AdServices.h"
#include "runtime/device/DesktopShell.h"
#include "runtime/storage/KeyValueStore.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

using Assets::Scripts::GameAds;

void GDPR::Start() {
    if (mainText) mainText->SetText(std::string(GameName) + MainString);
}

void GDPR::Answer(bool accepted) {
    auto& store = runtime::KeyValueStore::Instance();
    store.SetInt("backupConsentUsed", 1);
    store.SetInt("backupAccepted", accepted ? 1 : 0);
    if (mainPanel) mainPanel->GetObject().SetActive(false);
    const runtime::Ref<runtime::ui::Image>& after = accepted ? yesPanel : noPanel;
    if (after) after->GetObject().SetActive(true);
}

void GDPR::onYesClick() {
    Answer(true);
    // Asked at once after a yes, with an empty listener, so these answers are not logged.
    runtime::device::AdServices::Instance().Ads().RequestAndroidMPermissions({});
}

void GDPR::onNoClick() { Answer(false); }

void GDPR::onPLClick() {
    if (!PrivacyPolicyUrl.empty()) runtime::device::OpenUrl(PrivacyPolicyUrl);
}

void GDPR::onCloseClick() { GetObject().SetActive(false); }

// Runs whichever answer was given, or none: the wait for the next advert starts again and the
// permissions are requested with the logging callbacks.
void GDPR::OnDisable() {
    GameAds::TimeSinceLastAd = 0;
    runtime::device::AdServices::Instance().Ads().RequestAndroidMPermissions(GameAds::PermissionCallbacks());
}
