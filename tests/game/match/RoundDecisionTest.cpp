// The match controller's round rules on the bench: the first fall ends the round, the result
// comes 0.2 s of game time later (a second fall within it makes a draw), wins are counted per
// name, and the end menu follows 1 s of real time later.
#include "MatchKit.h"
#include "game/match/GameUI.h"
#include "game/settings/SettingsManager.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerHealth.h"
#include "runtime/ui/Image.h"
#include "runtime/core/Object.h"
#include "runtime/core/Time.h"
#include "runtime/ui/Text.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Assets::Scripts;
using match_tests::Bench;
using match_tests::RunGameSeconds;
using match_tests::RunRealSeconds;

namespace {

// Checks when a round is decided and what follows from it, on a bench with Red on the left and
// Blue on the right. A table varies the gap between two falls, and the other tests cover the start
// of a round, the pause and the end menu. Game time and real time are advanced separately, which
// shows on which clock a delay runs. A test that needs another game speed sets it before
// StartRound, which applies it to the time scale.
struct DecisionCase {
    const char* Name;
    std::optional<double> RightFallsAfter;  ///< game s after the left fighter's fall; none: never
    bool Draw;
};

class RoundDecision : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(RoundDecision, FollowsTheFirstFallAndTheDecisionDelay) {
    const DecisionCase& c = GetParam();
    Bench bench;
    bench.StartRound();
    bench.Fall(*bench.Left);
    EXPECT_TRUE(GameUI::RoundEnded);
    // With a gap of 0.1 s the second fall lands inside the 0.2 s delay and makes a draw. With 0.3
    // s Blue has already won, and its own fall must change neither the text nor the wins, nor
    // cause a second decision.
    if (c.RightFallsAfter) {
        RunGameSeconds(bench.App, *c.RightFallsAfter);
        bench.Fall(*bench.Right);
    }
    RunGameSeconds(bench.App, 0.5);

    EXPECT_TRUE(GameUI::WinnerDetermined);
    EXPECT_EQ(bench.Decisions, 1);
    if (c.Draw) {
        EXPECT_EQ(bench.Game->BigText->GetText(), "Draw!");
        EXPECT_EQ(bench.Winner, nullptr);
        EXPECT_TRUE(GameUI::Wins.empty());
    } else {
        EXPECT_EQ(bench.Game->BigText->GetText(), "Blue wins!");
        EXPECT_EQ(bench.Winner, bench.Right);
        EXPECT_EQ(GameUI::Wins, (std::map<std::string, std::int32_t>{{"Blue", 1}}));
        EXPECT_EQ(bench.Game->RightWins->GetText(), "Wins: 1");
        EXPECT_EQ(bench.Game->LeftWins->GetText(), "Wins: 0") << "a name with no wins keeps the scene's text";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RoundDecision,
                         ::testing::Values(DecisionCase{"one_falls", std::nullopt, false},
                                           DecisionCase{"both_within_decision", 0.1, true},
                                           DecisionCase{"second_after_decision", 0.3, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(RoundDecision, NothingIsDecidedBeforeTheDelayOfGameTime) {
    Bench bench;
    bench.StartRound();
    bench.Fall(*bench.Left);
    // This stops 0.05 s short of the delay. The 2 s of real time during the pause must add
    // nothing, and the last 0.1 s brings the game time to 0.25 s.
    RunGameSeconds(bench.App, 0.15);
    EXPECT_FALSE(GameUI::WinnerDetermined);
    bench.Game->Pause();  // game time stands still: the decision waits
    RunRealSeconds(bench.App, 2);
    EXPECT_FALSE(GameUI::WinnerDetermined);
    bench.Game->Pause();
    RunGameSeconds(bench.App, 0.1);
    EXPECT_TRUE(GameUI::WinnerDetermined);
}

TEST(RoundStart, SetsTheFlagsAndTheGameSpeed) {
    Bench bench;
    // The flags start at the opposite of what is expected, so only StartRound can have put them
    // right.
    GameUI::RoundEnded = GameUI::WinnerDetermined = true;
    GameUI::FullGame = false;
    SettingsManager::Current.GameSpeed = 0.8f;
    int ready = 0;
    // Counts only calls that pass this bench's interface. The event is static and the handler
    // holds a reference to a local variable, so it is removed again as soon as the round has
    // started.
    const auto handle = GameUI::OnGameReady.Add([&](GameUI* game) { ready += game == bench.Game; });
    bench.StartRound();
    GameUI::OnGameReady.Remove(handle);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(GameUI::Instance.Get(), bench.Game);
    EXPECT_FALSE(GameUI::RoundEnded);
    EXPECT_FALSE(GameUI::WinnerDetermined);
    EXPECT_TRUE(GameUI::FullGame);
    EXPECT_FLOAT_EQ(runtime::Time::TimeScale(), 0.8f);
    EXPECT_FALSE(bench.Game->EndMenu->ActiveSelf());
    EXPECT_TRUE(bench.Game->TwoPlayerControls->ActiveSelf()) << "no bot: two players share the screen";
}

TEST(RoundStart, HealthBarsFollowTheFighters) {
    Bench bench;
    bench.StartRound();
    bench.Left->Health->SetHealth(40);
    // A health below zero must show as an empty bar and not as a negative fill, while 40 gives
    // 0.4, as a full bar stands for 100.
    bench.Right->Health->SetHealth(-5);
    EXPECT_FLOAT_EQ(bench.Game->LeftHealth->FillAmount(), 0.4f);
    EXPECT_FLOAT_EQ(bench.Game->RightHealth->FillAmount(), 0);
}

TEST(Pause, HoldsTheTimeScaleAtZeroAndRestoresTheGameSpeed) {
    Bench bench;
    // A speed other than 1 shows that lifting the pause returns to the setting and not simply to
    // normal speed.
    SettingsManager::Current.GameSpeed = 0.6f;
    bench.StartRound();
    bench.Game->Pause();
    EXPECT_TRUE(bench.Game->Paused);
    EXPECT_EQ(runtime::Time::TimeScale(), 0);
    EXPECT_TRUE(bench.Game->PauseMenu->ActiveSelf());
    EXPECT_EQ(bench.Game->BigText->GetText(), "Paused");
    EXPECT_FALSE(bench.Game->TwoPlayerControls->ActiveSelf());
    // Pause is a toggle: the same call that stopped the match now resumes it.
    bench.Game->Pause();
    EXPECT_FLOAT_EQ(runtime::Time::TimeScale(), 0.6f);
    EXPECT_FALSE(bench.Game->PauseMenu->ActiveSelf());
    EXPECT_EQ(bench.Game->BigText->GetText(), "");
    EXPECT_TRUE(bench.Game->TwoPlayerControls->ActiveSelf());
}

TEST(EndScreen, FollowsTheResultAfterOneSecondOfRealTime) {
    Bench bench;
    SettingsManager::Current.GameSpeed = 0.1f;  // slow motion must not stretch the wait
    bench.StartRound();
    bench.Fall(*bench.Right);
    RunGameSeconds(bench.App, 0.2);
    ASSERT_TRUE(GameUI::WinnerDetermined);
    RunRealSeconds(bench.App, 0.9);
    EXPECT_FALSE(bench.Game->EndMenu->ActiveSelf());
    // Real time now stands at 1.1 s, past the wait of 1 s. At a speed of 0.1 that is only 0.11 s
    // of game time, so a wait on the game clock would still be running.
    RunRealSeconds(bench.App, 0.2);
    EXPECT_TRUE(bench.Game->EndMenu->ActiveSelf());
    EXPECT_EQ(bench.Game->BigText->GetText(), "Red wins!");
    EXPECT_FALSE(bench.Game->TwoPlayerControls->ActiveSelf());
}

TEST(EndScreen, AfterAWinWaitsForThePauseToLift) {
    Bench bench;
    bench.StartRound();
    bench.Fall(*bench.Right);
    RunGameSeconds(bench.App, 0.25);
    bench.Game->Pause();
    // The wait of 1 s runs out during the pause, yet the menu is held back. The next call to Pause
    // has to show it at once, with no frame in between, and leave the winner's text in place.
    RunRealSeconds(bench.App, 1.5);
    EXPECT_FALSE(bench.Game->EndMenu->ActiveSelf());
    bench.Game->Pause();
    EXPECT_TRUE(bench.Game->EndMenu->ActiveSelf());
    EXPECT_EQ(bench.Game->BigText->GetText(), "Red wins!");
}

TEST(EndScreen, AfterADrawShowsEvenWhilePaused) {
    Bench bench;
    bench.StartRound();
    bench.Fall(*bench.Right);
    // Both fall at the same game time, so the result is a draw, and its menu is not held back by
    // the pause as it is after a win.
    bench.Fall(*bench.Left);
    RunGameSeconds(bench.App, 0.25);
    bench.Game->Pause();
    RunRealSeconds(bench.App, 1.5);
    EXPECT_TRUE(bench.Game->EndMenu->ActiveSelf());
}

}  // namespace
