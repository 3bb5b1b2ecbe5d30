/*
 * Records the chosen game mode in the shared match state; both choices clear the network flag, so
 * an earlier choice cannot linger.
 */
#include "game/wrestler/BotSetup.h"

#include "game/match/model/MatchState.h"
#include "game/wrestler/Bot.h"

namespace Assets::Scripts {

void BotSetup::OnTwoPlayer() {
    Bot::Enabled = false;
    MatchState::Current.MultiPlayerGame = false;
}

void BotSetup::OnSinglePlayer() {
    Bot::Enabled = true;
    MatchState::Current.MultiPlayerGame = false;
}

}  // namespace Assets::Scripts
