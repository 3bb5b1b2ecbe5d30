// When the end screen brings an advert: the counted real time against the threshold of the
// mode, what counts (rounds, pauses) and what does not (from a round's end to the next round).
#include "AdKit.h"

#include "game/match/GameUI.h"
#include "game/platform/GameAds.h"
#include "game/settings/SettingsManager.h"
#include "game/wrestler/Bot.h"
#include "runtime/core/Time.h"
#include "runtime/device/AdProvider.h"

#include <gtest/gtest.h>

using namespace Assets::Scripts;
using ads_tests::AdsBench;
using ads_tests::StockedAds;
namespace AdType = runtime::device::AdType;

namespace {

// One count of elapsed seconds against one threshold, with whether the game's own advert must be
// up afterwards.
struct ThresholdCase {
    float counted, threshold;  // s
    bool shown;
};

class Threshold : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(Threshold, AnAdvertNeedsTheWholeThresholdCounted) {
    const ThresholdCase c = GetParam();
    AdsBench bench;
    // Set after the bench is built: the counter is a static, and building the bench puts the
    // game's statics back to their values at program start.
    GameAds::TimeSinceLastAd = c.counted;
    GameAds::TryShowAd(c.threshold);
    EXPECT_EQ(bench.AdvertShown(), c.shown);
}

// The bound is inclusive: 60 counted against 60 shows the advert, 59.9 does not. The 45 s pair
// shows that the threshold passed in decides, since the same count is refused at 60 and accepted
// at 30.
INSTANTIATE_TEST_SUITE_P(Seconds, Threshold,
                         ::testing::Values(ThresholdCase{59.9f, 60, false}, ThresholdCase{60, 60, true},
                                           ThresholdCase{29.9f, 30, false}, ThresholdCase{30, 30, true},
                                           ThresholdCase{45, 60, false}, ThresholdCase{45, 30, true}));

struct KindCase {
    float sinceVideo;  // s
    int type;
};

class AdvertKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(AdvertKind, AVideoOnlyAfterFiveThresholdsWithoutOne) {
    auto stocked = std::make_unique<StockedAds>();
    // Taken before the move empties the pointer, so the test can still read what the service
    // recorded once the game owns it.
    StockedAds& ads = *stocked;
    AdsBench bench(true, std::move(stocked));
    GameAds::TimeSinceLastAd = 30;
    GameAds::_timeSinceUnskippable = GetParam().sinceVideo;
    GameAds::TryShowAd(30);
    ASSERT_EQ(ads.Shown.size(), 1u);
    EXPECT_EQ(ads.Shown[0], GetParam().type);
    EXPECT_FALSE(bench.AdvertShown()) << "the service had one: no advert of our own";
}

// Five thresholds of 30 s make 150 s. Exactly 150 still gives an interstitial and 151 gives a
// video, so this comparison is strict, unlike the inclusive one for the counted time.
INSTANTIATE_TEST_SUITE_P(AgainstTheComputer, AdvertKind,
                         ::testing::Values(KindCase{151, AdType::NonSkippableVideo}, KindCase{150, AdType::Interstitial},
                                           KindCase{0, AdType::Interstitial}));

struct EndScreenCase {
    bool bot;
    float counted;  // s when the round ends
    bool shown;
};

class EndScreen : public ::testing::TestWithParam<EndScreenCase> {};

TEST_P(EndScreen, AsksWithThirtySecondsAgainstTheComputerAndSixtyOtherwise) {
    const EndScreenCase c = GetParam();
    AdsBench bench;
    Bot::Enabled = c.bot;
    GameAds::TimeSinceLastAd = c.counted;
    bench.Match.Fall(*bench.Match.Left);
    match_tests::RunRealSeconds(bench.Match.App, 1.5);
    // Without this check, a case that expects no advert would also pass if the end screen had
    // simply not come up yet.
    ASSERT_TRUE(bench.Match.Game->EndMenu->ActiveSelf());
    EXPECT_EQ(bench.AdvertShown(), c.shown);
}

// The 29.5 s case also leans on the count stopping at the fall: with the 1.5 s run afterwards it
// could otherwise reach 31 and pass the threshold of 30.
INSTANTIATE_TEST_SUITE_P(Modes, EndScreen,
                         ::testing::Values(EndScreenCase{true, 30, true}, EndScreenCase{true, 29.5f, false},
                                           EndScreenCase{false, 30, false}, EndScreenCase{false, 60, true}));

TEST(AdTimers, CountRealTimeDuringRoundsAndPauses) {
    AdsBench bench;
    SettingsManager::Current.GameSpeed = 0.25f;  // slow motion does not slow the count
    bench.Match.App.Frames(100, 0.01f);
    // 100 frames of 0.01 s are 1 s of real time. Counted in game time at a speed of 0.25 they
    // would give only 0.25, far outside the tolerance.
    EXPECT_NEAR(GameAds::TimeSinceLastAd, 1.0f, 0.05f);
    bench.Match.Game->Pause();
    // With the time scale at 0, the second counted below can come only from real time.
    ASSERT_EQ(runtime::Time::TimeScale(), 0);
    bench.Match.App.Frames(100, 0.01f);
    EXPECT_NEAR(GameAds::TimeSinceLastAd, 2.0f, 0.05f);
    EXPECT_NEAR(GameAds::_timeSinceUnskippable, 2.0f, 0.05f);
}

TEST(AdTimers, StandStillFromTheEndOfARoundToTheNextRound) {
    AdsBench bench;
    bench.Match.App.Frames(50, 0.01f);
    bench.Match.Fall(*bench.Match.Left);
    // Both counters have run since the start with no advert closed in between, so this one value
    // serves for both comparisons below.
    const float atTheEnd = GameAds::TimeSinceLastAd;
    match_tests::RunRealSeconds(bench.Match.App, 3);  // the result, the end screen, a while on it
    EXPECT_EQ(GameAds::TimeSinceLastAd, atTheEnd);
    EXPECT_EQ(GameAds::_timeSinceUnskippable, atTheEnd);
    bench.Match.StartRound();
    bench.Match.App.Frames(50, 0.01f);
    // Only the 0.5 s of the new round is added; the 3 s spent on the result and the end screen are
    // not caught up later.
    EXPECT_NEAR(GameAds::TimeSinceLastAd, atTheEnd + 0.5f, 0.05f);
}

TEST(AdTimers, ClosingTheServicesAdvertsStartsThemOver) {
    auto stocked = std::make_unique<StockedAds>();
    StockedAds& ads = *stocked;
    AdsBench bench(true, std::move(stocked));
    // Both start well above zero, so each reset shows and a counter that was left alone can be
    // told from one that was cleared.
    GameAds::TimeSinceLastAd = 200;
    GameAds::_timeSinceUnskippable = 200;
    ads.CloseInterstitial();
    EXPECT_EQ(GameAds::TimeSinceLastAd, 0);
    EXPECT_EQ(GameAds::_timeSinceUnskippable, 200) << "only a video restarts the video count";
    ads.CloseVideo(true);
    EXPECT_EQ(GameAds::_timeSinceUnskippable, 0);
}

}  // namespace
