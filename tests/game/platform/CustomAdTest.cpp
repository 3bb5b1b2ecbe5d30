// The game's own advert: a five-second countdown in real time, then a close button; the game
// stands still and silent while it is up.
#include "AdKit.h"

#include "game/match/GameUI.h"
#include "game/platform/CustomAd.h"
#include "game/platform/GameAds.h"
#include "game/settings/SettingsManager.h"
#include "runtime/audio/AudioListener.h"
#include "runtime/core/Object.h"
#include "runtime/core/Time.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Assets::Scripts;
using ads_tests::AdsBench;

namespace {

// The parameter is the length of a frame in seconds of real time.
class Countdown : public ::testing::TestWithParam<float> {};

TEST_P(Countdown, CountsFiveToOneThenOffersTheCloseButton) {
    const float frame = GetParam();  // s of real time
    AdsBench bench;
    CustomAd& ad = *bench.Custom;
    GameAds::TimeSinceLastAd = 60;
    GameAds::TryShowAd(60);
    ASSERT_TRUE(bench.AdvertShown());
    // Read before any frame has run, so the "5" must be on screen from the moment the advert
    // appears.
    std::vector<std::string> shown{ad.AdTimerText->GetText()};
    double elapsed = 0;
    // The limit of 10 s ends the loop if the button never comes; the checks on the elapsed time
    // then fail instead of the test hanging.
    while (!ad.CloseButton->ActiveSelf() && elapsed < 10) {
        ASSERT_TRUE(ad.AdTimerImage->GetObject().ActiveSelf());
        bench.Match.App.Frames(1, frame);
        elapsed += frame;
        // Only changes are kept, which turns the texts of many frames into the sequence a player
        // sees.
        if (shown.back() != ad.AdTimerText->GetText()) shown.push_back(ad.AdTimerText->GetText());
    }
    EXPECT_THAT(shown, ::testing::ElementsAre("5", "4", "3", "2", "1"));
    EXPECT_GT(elapsed, 5.0);
    // Two frames of slack allow for where the frames fall around the 5 s mark, and 1e-3 for the
    // rounding in the sum. With frames of 0.3 s the 17th ends at 5.1 s, within the bound of 5.601.
    EXPECT_LE(elapsed, 5.0 + 2 * frame + 1e-3) << "the button comes on the first frame after 5 s";
    EXPECT_FALSE(ad.AdTimerImage->GetObject().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, Countdown, ::testing::Values(0.016f, 0.1f, 0.3f));

TEST(CustomAdvert, TheTimerFillShrinksWithTheTimeLeft) {
    AdsBench bench;
    // Called directly, which skips both the counted time and the advertising service.
    bench.Ads->ShowOfflineAd();
    bench.Match.App.Frames(100, 0.025f);  // 2.5 s of 5
    // The tolerance of 0.02 is 0.1 s of the five, or four of these frames.
    EXPECT_NEAR(bench.Custom->AdTimerImage->FillAmount(), 0.5f, 0.02f);
}

// With the full game the speed from the settings comes back; without it the game stays stopped
// after the advert has gone.
struct CloseCase {
    bool fullGame;
    float timeScale;  // after closing, with the game speed at 0.7
};

class Closing : public ::testing::TestWithParam<CloseCase> {};

TEST_P(Closing, HoldsTheGameSilentUntilClosedThenRestoresIt) {
    AdsBench bench;
    // Different from 1, so a speed restored from the settings can be told from a plain reset.
    SettingsManager::Current.GameSpeed = 0.7f;
    GameAds::TimeSinceLastAd = 30;
    bench.Ads->ShowOfflineAd();
    EXPECT_EQ(runtime::Time::TimeScale(), 0);
    EXPECT_EQ(runtime::audio::AudioListener::Volume(), 0);
    match_tests::RunRealSeconds(bench.Match.App, 5.2);
    ASSERT_TRUE(bench.Custom->CloseButton->ActiveSelf());
    // Changed only now, so the choice must be made when the advert closes and not when it opens.
    GameUI::FullGame = GetParam().fullGame;
    match_tests::ClickOn(bench.Match.App, *bench.Custom->CloseButton);
    EXPECT_FALSE(bench.AdvertShown());
    EXPECT_FLOAT_EQ(runtime::Time::TimeScale(), GetParam().timeScale);
    EXPECT_EQ(runtime::audio::AudioListener::Volume(), 1);
    // Not compared with zero exactly, as real time may already be counted again in the frames
    // around the click.
    EXPECT_LT(GameAds::TimeSinceLastAd, 0.05f) << "the count starts over when it closes";
}

INSTANTIATE_TEST_SUITE_P(Sides, Closing, ::testing::Values(CloseCase{true, 0.7f}, CloseCase{false, 0}));

TEST(CustomAdvert, ShownAgainCountsDownAgain) {
    AdsBench bench;
    bench.Ads->ShowOfflineAd();
    match_tests::RunRealSeconds(bench.Match.App, 5.2);
    // Hidden without its close button, so the fresh countdown below must come from the showing and
    // not from closing.
    bench.Advert->SetActive(false);
    bench.Ads->ShowOfflineAd();
    EXPECT_FALSE(bench.Custom->CloseButton->ActiveSelf());
    EXPECT_TRUE(bench.Custom->AdTimerImage->GetObject().ActiveSelf());
    EXPECT_EQ(bench.Custom->AdTimerText->GetText(), "5");
}

// Pins down that the list may hold several panels while only its first entry is used.
TEST(CustomAdvert, OfTwoPanelsOnlyTheFirstIsEverDrawn) {
    AdsBench bench;
    runtime::Object& second = runtime::Object::Create("SecondAdvert");
    second.SetActive(false);
    bench.Ads->OfflineAds.emplace_back(&second);
    // If the panel were drawn evenly from the two, 40 showings would miss the second with a chance
    // of one in 2^40, so a random choice could not slip through.
    for (int i = 0; i < 40; ++i) {
        bench.Ads->ShowOfflineAd();
        EXPECT_TRUE(bench.AdvertShown());
        EXPECT_FALSE(second.ActiveSelf());
        bench.Advert->SetActive(false);
    }
}

}  // namespace
