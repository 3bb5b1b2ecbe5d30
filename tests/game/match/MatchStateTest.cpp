// The match model on its own: who decides, the first fall, the result and its win count, the
// client's view of the host's result, and a fresh start with one assignment.
#include "game/match/GameUI.h"
#include "game/match/model/MatchState.h"
#include "game/wrestler/Bot.h"

#include <gtest/gtest.h>

using Assets::Scripts::Bot;
using Assets::Scripts::GameUI;
using Assets::Scripts::MatchState;
using Assets::Scripts::WinState;

namespace {

// Checks the match rules on a plain state object, with no scene or app started. Most of the tests
// work on the fixture's own State, while the last one writes through the names that the interface
// and the bot expose and looks for the values in the shared MatchState::Current. Tear-down assigns
// a fresh state to Current after each test, so flags and wins left there cannot reach the next
// one.
struct MatchStateTest : testing::Test {
    MatchState State;
    void TearDown() override { MatchState::Current = {}; }
};

TEST_F(MatchStateTest, OnlyTheFirstFallOfARoundEndsIt) {
    State.StartRound();
    EXPECT_TRUE(State.Lose());
    // Lose reports whether this very fall ended the round, so the second call returns false until
    // StartRound clears RoundEnded. The winner stays undetermined because the result is a separate
    // step.
    EXPECT_FALSE(State.Lose());
    EXPECT_TRUE(State.RoundEnded);
    EXPECT_FALSE(State.WinnerDetermined);
    State.StartRound();
    EXPECT_FALSE(State.RoundEnded);
    EXPECT_TRUE(State.Lose()) << "a new round counts its first fall again";
}

TEST_F(MatchStateTest, AWinCountsForItsNameAndADrawForNobody) {
    const std::string red = "Red";
    State.Decide(&red);
    State.Decide(&red);
    // A null name stands for a draw: the result still counts as determined, but no win is added,
    // so Red stays at 2.
    State.Decide(nullptr);
    EXPECT_TRUE(State.WinnerDetermined);
    EXPECT_EQ(State.Wins, (std::map<std::string, std::int32_t>{{"Red", 2}}));
    State.ClearWins();
    EXPECT_TRUE(State.Wins.empty());
}

TEST_F(MatchStateTest, AClientSeesItsOwnFighterOnTheLeft) {
    EXPECT_EQ(MatchState::WinnerSide(WinState::ClientWon), MatchState::Side::Left);
    EXPECT_EQ(MatchState::WinnerSide(WinState::HostWon), MatchState::Side::Right);
    EXPECT_EQ(MatchState::WinnerSide(WinState::Draw), MatchState::Side::None);
}

TEST_F(MatchStateTest, OutsideNetworkPlayEveryDeviceDecidesAndInItOnlyAHost) {
    EXPECT_TRUE(State.IsRoundAuthority());
    State.MultiPlayerGame = true;
    EXPECT_FALSE(State.IsRoundAuthority()) << "no server runs here";
}

TEST_F(MatchStateTest, TheClientLeavingEmptiesTheTableAndWaitsForAnother) {
    State.StartRound();
    State.Wins["Blue"] = 3;
    State.ClientLeft();
    EXPECT_FALSE(State.FullGame);
    EXPECT_TRUE(State.Wins.empty());
}

TEST_F(MatchStateTest, TheInterfaceAndTheBotNameTheOneStateAndOneAssignmentResetsIt) {
    // These statics must name the fields of Current itself, not copies, or the single assignment
    // below would not show through them. RecordingSupported is switched off here because its fresh
    // value is true.
    GameUI::RoundEnded = true;
    GameUI::RecordingSupported = false;
    GameUI::Wins["Red"] = 1;
    Bot::Enabled = true;
    EXPECT_TRUE(MatchState::Current.RoundEnded);
    EXPECT_TRUE(MatchState::Current.BotEnabled);
    MatchState::Current = {};
    EXPECT_FALSE(GameUI::RoundEnded);
    EXPECT_TRUE(GameUI::RecordingSupported);
    EXPECT_TRUE(GameUI::Wins.empty());
    EXPECT_FALSE(Bot::Enabled);
    EXPECT_FALSE(GameUI::MultiPlayerGame);
    EXPECT_FALSE(GameUI::FullGame);
    EXPECT_FALSE(GameUI::WinnerDetermined);
}

}  // namespace
