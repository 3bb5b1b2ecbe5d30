// The match controller drives the replay: entering the replay after a decided round plays the
// recording, and moving on to the next round rewinds it while the camera leaves.
#include "MatchKit.h"
#include "game/match/GameUI.h"
#include "game/replay/ReplayManager.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/core/Object.h"
#include "runtime/ui/Button.h"

#include <gtest/gtest.h>

namespace {

using Assets::Scripts::GameUI;
using Assets::Scripts::ReplayManager;

TEST(ReplayWiring, ReplayPlaysTheRoundAndTheNextRoundRewindsIt) {
    match_tests::LiveMatch match;
    GameUI* game = match.WaitForRound();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(ReplayManager::Instance);
    EXPECT_TRUE(ReplayManager::Instance->Record) << "a round records from its start";
    match.Fighter("Red")->Locomotion->Fail(Assets::Scripts::FallCause::Boundary);
    match_tests::RunGameSeconds(match.App, 0.3, 1.0f / 60);
    match_tests::RunRealSeconds(match.App, 1.1, 1.0f / 60);
    ASSERT_TRUE(game->EndMenu->ActiveSelf());
    ASSERT_TRUE(game->ReplayButton);
    match_tests::ClickOn(match.App, game->ReplayButton->GetObject());
    EXPECT_FALSE(ReplayManager::Instance->Record);
    EXPECT_TRUE(ReplayManager::Instance->Play);
    ASSERT_EQ(GameUI::Instance.Get(), game);
    game->Replay();  // back to the end screen, as the back key does
    match_tests::ClickOn(match.App, game->ContinueButton->GetObject());
    EXPECT_TRUE(ReplayManager::Instance->Reversing());
}

}  // namespace
