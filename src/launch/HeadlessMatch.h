#pragma once
// A match run without a window for tuning and tests: the "Game" scene with no input, with the
// left fighter holding its forward or its back key or played by a script, or with a bot on each
// side, until a fighter fails or time runs out.
#include "runtime/storage/Json.h"
#include "launch/ScriptedPlayer.h"

#include <functional>
#include <string>

namespace Assets::Scripts {
class Wrestler;
}

namespace Scenes {

class MatchProbe;

struct HeadlessMatchOptions {
    /// Forward and Back hold the left fighter's walk key; Player plays it by `Plan`.
    enum class Control { Idle, Forward, Back, BotVsBot, Player };
    unsigned Seed = 1;
    Control Drive = Control::Idle;
    PlayerPlan Plan = {};
    double Seconds = 60;          ///< of game time
    float FrameTime = 1.0f / 60;  ///< s
    std::string SaveReplay = {};  ///< when set, the round's replay (of several, the last's) is written here
    /// When above 0, the settings' dismemberment threshold (N/kg) is set to it once the round is
    /// up, as the settings slider sets it.
    float DismemberThreshold = 0;
    float TrackInterval = 0;  ///< when above 0, each fighter's track is reported, sampled this often, s
    bool ListBlows = false;   ///< each fighter's report lists the blows it took
};

/// Runs the match in the live (headless) application; returns its one-line JSON report.
std::string RunHeadlessMatch(const HeadlessMatchOptions& options);
/// Plays the replay file through once in the "Game" scene; returns its one-line JSON report.
/// Throws ReplayFileError for a file it cannot read (before the scene loads) or that the scene
/// refuses to show.
std::string RunHeadlessReplay(const std::string& path, float frameTime = 0.01f);

struct RoundResult {
    int Round = 0;
    const Assets::Scripts::Wrestler* Winner = nullptr;  ///< nullptr for a draw or an undecided round
    bool Decided = false;
};

/// The JSON line of one round: the probe's report, the round, winner, draw, decided, the win
/// table, then `extra`'s fields.
std::string RoundReport(const MatchProbe& probe, unsigned seed, double seconds, const RoundResult& result,
                        const runtime::Json& extra = runtime::Json::object());

/// Plays `rounds` rounds through the match controller, each a reload of "Game" by its next-round
/// action; a round nobody ends within `options.Seconds` is undecided. Hands `emit` one JSON line
/// per round, then a summary line.
void RunHeadlessRounds(const HeadlessMatchOptions& options, int rounds, const std::function<void(const std::string&)>& emit);

}  // namespace Scenes
