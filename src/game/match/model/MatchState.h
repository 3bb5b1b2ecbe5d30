#pragma once
// What a match keeps across the loads of "Game" (one per round), and what the fighters, the
// adverts, the replay and the network read without a match interface: the game mode, the round
// flags, screen-recording support and the win table, with the rules that change them. It is one
// value so that a run (or a test) starts again from program start with `Current = {}`; the
// match interface (GameUI) shows what happens here and names the same members.
#include "game/match/model/WinState.h"

#include <cstdint>
#include <map>
#include <string>

namespace Assets::Scripts {

struct MatchState {
    enum class Side { None, Left, Right };

    std::map<std::string, std::int32_t> Wins;  ///< wins per wrestler name, across rounds
    bool BotEnabled = false;          ///< a match against the computer was chosen
    bool MultiPlayerGame = false;     ///< a local-network game is running
    bool FullGame = false;            ///< both sides of the match are present
    bool RecordingSupported = true;   ///< screen recording works (false for good after a failure)
    bool RoundEnded = false;          ///< the round now played has ended
    bool WinnerDetermined = false;    ///< the round's result is known

    /// The process's one match state.
    static MatchState Current;

    static constexpr float DecisionDelay = 0.2f;   ///< game time from the first fall to the result, s
    static constexpr float EndScreenDelay = 1.0f;  ///< real time from the result to the end menu, s
    static constexpr float TransitionSpeed = 0.25f;  ///< the camera's glide home when a round is left

    /// Rounds are decided here: on any device outside network play, else only on the host.
    bool IsRoundAuthority() const;
    /// A new round: nothing has happened in it yet, and both sides are present.
    void StartRound();
    /// A fall: true when it is the round's first, which ends the round.
    bool Lose();
    /// The round is decided: a win for `winnerName`, or a draw when it is null.
    void Decide(const std::string* winnerName);
    /// A network client's side of the host's result: its own fighter is shown on the left.
    static Side WinnerSide(WinState winState);
    /// Back to the menu, or the other side left: the win counts start again.
    void ClearWins() { Wins.clear(); }
    /// The host's client left: the match waits for a new one, counting from zero.
    void ClientLeft();
};

}  // namespace Assets::Scripts
