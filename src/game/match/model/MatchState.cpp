/*
 * Holds the one match state and the steps of a round: StartRound resets the flags, the first Lose
 * ends the round and Decide records its result. StartRound leaves the win table alone, so wins add
 * up over rounds.
 */
#include "game/match/model/MatchState.h"

#include "runtime/net/NetworkManager.h"

namespace Assets::Scripts {

MatchState MatchState::Current;

bool MatchState::IsRoundAuthority() const {
    const auto* network = runtime::net::NetworkManager::Instance();
    return !MultiPlayerGame || (network && network->IsServerActive());
}

void MatchState::StartRound() {
    RoundEnded = false;
    WinnerDetermined = false;
    FullGame = true;
}

bool MatchState::Lose() {
    // Later falls in the same round get false, so a caller can tell the first from the rest.
    if (RoundEnded) return false;
    RoundEnded = true;
    return true;
}

void MatchState::Decide(const std::string* winnerName) {
    WinnerDetermined = true;
    // A name not yet in the table starts at 0, so its first win makes 1.
    if (winnerName) ++Wins[*winnerName];
}

MatchState::Side MatchState::WinnerSide(WinState winState) {
    switch (winState) {
    case WinState::ClientWon: return Side::Left;
    case WinState::HostWon: return Side::Right;
    case WinState::Draw: break;
    }
    return Side::None;
}

void MatchState::ClientLeft() {
    FullGame = false;
    ClearWins();
}

}  // namespace Assets::Scripts
