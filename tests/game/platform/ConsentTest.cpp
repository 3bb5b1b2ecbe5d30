// The consent behind the adverts: the stored answers, what the advertising service is started
// with, the backup dialog at the first advert, and the consent service's form.
#include "AdKit.h"

#include "game/platform/GDPR.h"
#include "game/platform/GameAds.h"
#include "runtime/core/Object.h"
#include "runtime/device/AdServices.h"
#include "runtime/storage/KeyValueStore.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <variant>

using namespace Assets::Scripts;
using namespace runtime::device;
using ads_tests::AdsBench;
using ads_tests::ScriptedConsents;

namespace {

runtime::KeyValueStore& Store() { return runtime::KeyValueStore::Instance(); }

/// Disables and enables the advertising, as the next scene does.
void NextScene(AdsBench& bench) {
    bench.Ads->GetObject().SetActive(false);
    bench.Ads->GetObject().SetActive(true);
}

TEST(Consent, NoAnswerYetStartsTheServiceWithTheConsentServicesRecord) {
    AdsBench bench(false);
    ASSERT_TRUE(GameAds::currentConsent.has_value()) << "the desktop answers at once";
    // The initial consent takes one of three forms: the consent service's record, a plain bool
    // from the backup dialog, or nothing. get_if yields null unless it is the record, which the
    // assertion then reports.
    const auto* consent = std::get_if<Consent>(&bench.Desktop()->InitialConsent());
    ASSERT_NE(consent, nullptr);
    EXPECT_EQ(consent->Status, ConsentStatus::Unknown);
    EXPECT_EQ(bench.Desktop()->InitializedTypes(), AdType::Interstitial | AdType::NonSkippableVideo);
    EXPECT_EQ(bench.Desktop()->AutoCachedTypes(), AdType::Interstitial | AdType::NonSkippableVideo);
    EXPECT_EQ(bench.Desktop()->LogLevel(), AdLogLevel::None);
}

// A stored 0 for "no" looks the same as a key that was never written, so "backupConsentUsed" is
// needed to tell a refusal from a missing answer.
struct AnswerCase {
    bool yes;
    int accepted;  // the stored "backupAccepted"
};

class BackupAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(BackupAnswer, IsStoredAndPassedAtTheNextStart) {
    AdsBench bench(false);
    // Makes the first advert due, since the dialog comes up only together with an advert.
    GameAds::TimeSinceLastAd = 60;
    GameAds::TryShowAd(60);
    ASSERT_TRUE(bench.DialogShown()) << "no answer recorded: the dialog comes with the advert";
    EXPECT_TRUE(bench.AdvertShown());
    GetParam().yes ? bench.Dialog->onYesClick() : bench.Dialog->onNoClick();
    EXPECT_EQ(Store().GetInt("backupConsentUsed"), 1);
    EXPECT_EQ(Store().GetInt("backupAccepted"), GetParam().accepted);
    // The question gives way to exactly one of the two reply panels; the dialog itself is not
    // closed by the answer.
    EXPECT_FALSE(bench.Dialog->mainPanel->GetObject().ActiveSelf());
    EXPECT_EQ(bench.Dialog->yesPanel->GetObject().ActiveSelf(), GetParam().yes);
    EXPECT_EQ(bench.Dialog->noPanel->GetObject().ActiveSelf(), !GetParam().yes);

    NextScene(bench);
    EXPECT_TRUE(GameAds::backupConsentUsed);
    // The running service keeps what it was started with. After the restart it holds the bool of
    // the backup answer in place of the record it got first.
    const auto* passed = std::get_if<bool>(&bench.Desktop()->InitialConsent());
    ASSERT_NE(passed, nullptr);
    EXPECT_EQ(*passed, GetParam().yes);
}

INSTANTIATE_TEST_SUITE_P(Answers, BackupAnswer, ::testing::Values(AnswerCase{true, 1}, AnswerCase{false, 0}));

TEST(Consent, ARecordedAnswerBringsNoDialog) {
    // Either key is enough by itself, so each is tried with a bench of its own.
    for (const char* key : {"consentAsked", "backupConsentUsed"}) {
        AdsBench bench(false);
        // Written after the advertising has started, so the answer has to be noticed when the
        // advert comes up, not only at the start.
        Store().SetInt(key, 1);
        GameAds::TimeSinceLastAd = 60;
        GameAds::TryShowAd(60);
        EXPECT_FALSE(bench.DialogShown()) << key;
        EXPECT_TRUE(bench.AdvertShown()) << key;
    }
}

TEST(BackupDialog, ExplainsWithTheGamesNameAndClosesItself) {
    AdsBench bench(false);
    // Opened directly, without an advert, and given a frame before its text is read.
    bench.Dialog->GetObject().SetActive(true);
    bench.Match.App.Frames(1);
    EXPECT_THAT(bench.Dialog->mainText->GetText(), ::testing::StartsWith("Ringside personalises"));
    GameAds::TimeSinceLastAd = 40;
    bench.Dialog->onCloseClick();
    EXPECT_FALSE(bench.DialogShown());
    EXPECT_EQ(GameAds::TimeSinceLastAd, 0) << "closing the dialog starts the count over";
}

class FormFlow : public ::testing::Test {
protected:
    FormFlow() {
        auto consents = std::make_unique<ScriptedConsents>();
        // The record is fetched before the service is handed over; it is shared, so it stays
        // readable whatever the game does with the service.
        record = consents->Log();
        bench = std::make_unique<AdsBench>(false, nullptr, std::move(consents));
    }
    // The forms listed in it are plain pointers to objects the game owns. Once the game has
    // replaced a form, its entry must not be used any more, so the tests take the last one.
    std::shared_ptr<ScriptedConsents::Record> record;
    std::unique_ptr<AdsBench> bench;
};

TEST_F(FormFlow, TheServiceStartsOnceTheConsentIsKnownAndTheFormIsPrepared) {
    EXPECT_EQ(bench->Desktop()->Initializations(), 0) << "waits for the consent information";
    // The start hangs on this callback: it passes on the consent, initializes the service and
    // builds and loads one form, all before the call returns.
    record->Update.OnConsentInfoUpdated({ConsentStatus::Unknown});
    EXPECT_EQ(bench->Desktop()->Initializations(), 1);
    EXPECT_EQ(record->Forms.size(), 1u);
    EXPECT_EQ(record->Loads, 1);
    NextScene(*bench);
    // The second start goes ahead at once with the consent already held; no new answer is scripted
    // and no second form is built.
    EXPECT_EQ(bench->Desktop()->Initializations(), 2) << "a known consent is not asked for again";
    EXPECT_EQ(record->Forms.size(), 1u);
}

// A failed update must not hold the adverts back for good: the service still starts, and the empty
// variant says that no consent was passed.
TEST_F(FormFlow, WithoutConsentInformationTheServiceStartsWithNone) {
    record->Update.OnFailedToUpdateConsentInfo("offline");
    EXPECT_EQ(bench->Desktop()->Initializations(), 1);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(bench->Desktop()->InitialConsent()));
}

TEST_F(FormFlow, IsShownWithTheDialogAndAKnownAnswerIsRecorded) {
    record->Update.OnConsentInfoUpdated({ConsentStatus::Unknown});
    GameAds::TimeSinceLastAd = 60;
    GameAds::TryShowAd(60);
    EXPECT_EQ(record->Shows, 1);
    EXPECT_TRUE(bench->DialogShown());
    // Raised by hand, because the scripted form only counts its showings. Until this event arrives
    // the backup dialog stays up, so a form that does not open still leaves the player something
    // to answer.
    record->Forms.back()->Listener.OnConsentFormOpened();
    EXPECT_FALSE(bench->DialogShown()) << "the service's form replaces the backup dialog";
    // A status other than Unknown counts as an answer: it is stored, becomes the current consent
    // and leaves the number of forms at one.
    record->Forms.back()->Close({ConsentStatus::Personalized});
    EXPECT_EQ(Store().GetInt("consentAsked"), 1);
    EXPECT_EQ(GameAds::currentConsent->Status, ConsentStatus::Personalized);
    EXPECT_EQ(record->Forms.size(), 1u);
}

TEST_F(FormFlow, AnUnansweredFormIsPreparedAfreshForTheNextAdvert) {
    record->Update.OnConsentInfoUpdated({ConsentStatus::Unknown});
    // The fresh form is built from inside the old form's own callback, which must survive it.
    record->Forms.back()->Close({ConsentStatus::Unknown});
    // Unknown is no answer, so nothing is stored and the question can come again.
    EXPECT_EQ(Store().GetInt("consentAsked"), 0);
    // One form from the start and one from the close, already loaded before the next advert is
    // due.
    EXPECT_EQ(record->Forms.size(), 2u);
    EXPECT_EQ(record->Loads, 2);
}

}  // namespace
