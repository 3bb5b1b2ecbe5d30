#include "game/wrestler/BotSetup.h"

#include "game/match/GameUI.h"
#include "game/wrestler/Bot.h"

namespace Assets::Scripts {

void BotSetup::OnTwoPlayer() {
    Bot::Enabled = false;
    GameUI::MultiPlayerGame = false;
}

void BotSetup::OnSinglePlayer() {
    Bot::Enabled = true;
    GameUI::MultiPlayerGame = false;
}

}  // namespace Assets::Scripts
