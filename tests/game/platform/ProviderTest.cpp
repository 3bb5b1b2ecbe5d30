// The advertising service is chosen at start-up and replaced without touching the game: one
// with inventory shows its advert in place of the game's own, and its callbacks reach the game.
#include "AdKit.h"

#include "fixtures/LogCapture.h"
#include "game/platform/AdAppKey.h"
#include "game/platform/GDPR.h"
#include "game/platform/GameAds.h"
#include "runtime/app/ApplicationFocus.h"
#include "runtime/device/AdServices.h"
#include "runtime/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace Assets::Scripts;
using ads_tests::AdsBench;
using ads_tests::StockedAds;

namespace {

TEST(AdProvider, TheDesktopHasNoInventorySoTheGamesOwnAdvertShows) {
    AdsBench bench;
    GameAds::TimeSinceLastAd = 60;
    GameAds::TryShowAd(60);
    EXPECT_TRUE(bench.AdvertShown());
}

TEST(AdProvider, AServiceWithInventoryShowsItsAdvertInstead) {
    // Set up before the bench, so messages logged while the scene starts are captured too.
    fixtures::LogCapture log;
    auto stocked = std::make_unique<StockedAds>();
    StockedAds& ads = *stocked;
    AdsBench bench(true, std::move(stocked));
    EXPECT_EQ(ads.Initializations(), 1) << "the scene started the replacement, not the desktop one";
    GameAds::TimeSinceLastAd = 60;
    GameAds::TryShowAd(60);
    ASSERT_EQ(ads.Shown.size(), 1u);
    EXPECT_FALSE(bench.AdvertShown());
    // Raised on the service itself, as a real one reports a closed advert; the log lines below
    // prove that the game's listeners were attached to the replacement.
    ads.CloseInterstitial();
    ads.CloseVideo(false);
    EXPECT_EQ(log.Count("StockedAds. Interstitial closed"), 1);
    // The flag given to CloseVideo must arrive unchanged, and the log writes it with a capital
    // letter.
    EXPECT_EQ(log.Count("NonSkippable Video, finished:False"), 1);
    EXPECT_EQ(log.Count("WRITE_EXTERNAL_STORAGE permission granted"), 1) << "the recorded answer asks for permissions";
}

TEST(AdProvider, ResumesWhenTheAppHasTheFocusBack) {
    AdsBench bench;
    // The event is static and outlives any one component, so a component has to detach itself when
    // disabled; the last check covers that.
    runtime::ApplicationFocus::OnChanged.Raise(false);
    EXPECT_TRUE(bench.Desktop()->Resumed().empty()) << "losing the focus does nothing";
    runtime::ApplicationFocus::OnChanged.Raise(true);
    EXPECT_EQ(bench.Desktop()->Resumed(), std::vector<int>{8});
    bench.Ads->GetObject().SetActive(false);
    runtime::ApplicationFocus::OnChanged.Raise(true);
    // Still the one entry from before: the second return of the focus was not heard.
    EXPECT_EQ(bench.Desktop()->Resumed().size(), 1u) << "a disabled component no longer listens";
}

TEST(AdAppKey, TheEnvironmentOverridesTheStoreWhichOverridesTheDefault) {
    fixtures::HeadlessApp app;
    auto& store = runtime::KeyValueStore::Instance();
    EXPECT_EQ(AdAppKey(store, nullptr), DefaultAdAppKey);
    EXPECT_EQ(AdAppKey(store, ""), DefaultAdAppKey);
    store.SetString(AdAppKeySetting, "stored-key");
    EXPECT_EQ(AdAppKey(store, nullptr), "stored-key");
    // The stored key is still there from above, so this shows the passed value winning over it
    // rather than filling a gap.
    EXPECT_EQ(AdAppKey(store, "environment-key"), "environment-key");
    ::setenv(AdAppKeyVariable, "from-the-environment", 1);
    // Without arguments the variable is read from the process environment. It is removed again
    // afterwards, so later tests do not pick it up.
    EXPECT_EQ(AdAppKey(), "from-the-environment");
    ::unsetenv(AdAppKeyVariable);
}

TEST(AdAppKey, IsNeverLogged) {
    // Outlives the block below, so whatever is logged while the bench is torn down is searched as
    // well.
    fixtures::LogCapture log;
    {
        // Without a recorded answer the run passes through the start, an advert, the dialog and a
        // refusal, which gives the key several chances to reach the log.
        AdsBench bench(false);
        GameAds::TimeSinceLastAd = 60;
        GameAds::TryShowAd(60);
        bench.Dialog->onNoClick();
        bench.Match.App.Frames(10);
        // Proves that the key was really in use; otherwise a count of zero would say nothing.
        EXPECT_EQ(bench.Ads->appKey, DefaultAdAppKey);
    }
    EXPECT_EQ(log.Count(DefaultAdAppKey), 0);
}

}  // namespace
