#include "game/match/GameUI.h"

namespace Assets::Scripts {

runtime::Ref<GameUI> GameUI::Instance;
std::map<std::string, std::int32_t> GameUI::Wins;
bool GameUI::MultiPlayerGame = false;
bool GameUI::FullGame = false;
bool GameUI::RecordingSupported = true;
bool GameUI::RoundEnded = false;
bool GameUI::WinnerDetermined = false;

}  // namespace Assets::Scripts
