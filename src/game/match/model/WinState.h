#pragma once
// Who won a round, as the host sees it; it travels to the client as a packed int.
#include <cstdint>

namespace Assets::Scripts {

class Wrestler;

enum class WinState : std::int32_t { HostWon = 0, ClientWon = 1, Draw = 2 };

/// The host's result for `winner` (nullptr: a draw), where `hostsFighter` is the host's own.
inline WinState WinStateFor(const Wrestler* winner, const Wrestler* hostsFighter) {
    if (!winner) return WinState::Draw;
    return winner == hostsFighter ? WinState::HostWon : WinState::ClientWon;
}

}  // namespace Assets::Scripts
