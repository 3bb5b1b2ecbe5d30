#pragma once
// One per connection, on a player object that outlives the match scene. It binds to a fighter
// of each new match: the device's own player to the left one, the other to the right. The host
// simulates; the client's fighters are kinematic and follow the state the host streams every
// 0.03 s of real time, played back through a short buffer, while the client sends its own
// input changes. The host also forwards
// sounds, blood splashes, replay switches, round results and new rounds. No update for 0.06 s
// freezes the host's match and shows the connection warning.
#include "game/multiplayer/StateBuffer.h"
#include "game/match/model/WinState.h"
#include "runtime/core/Event.h"
#include "runtime/core/Math.h"
#include "runtime/net/NetworkBehaviour.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Assets::Scripts {

class GameUI;
class Wrestler;

class NetworkPlayer : public runtime::net::NetworkBehaviour {
public:
    static constexpr const char* TypeName = "NetworkPlayer";
    static constexpr float UpdateInterval = 0.03f;  ///< real time between state updates, s
    /// State requests each owner sends per update interval: a few lost requests in a row never
    /// leave the host without one for a whole lag timeout.
    static constexpr int RequestsPerInterval = 3;
    static constexpr float LagTimeout = 0.06f;      ///< real time without an update that counts as lag, s

    runtime::Ref<Assets::Scripts::Wrestler> Wrestler;  ///< the bound fighter; empty until Setup
    runtime::Ref<GameUI> Game;                          ///< the bound match controller

    /// The static GameUI::OnGameReady: binds to the new controller's fighter and events.
    void OnGameReady(GameUI* game);
    /// The bound controller's OnNewRound: lets go of its events (the next round binds again).
    void OnNewRound();
    void Setup(Assets::Scripts::Wrestler* wrestler);
    /// Makes every body of the bound fighter kinematic.
    void SetupClient();
    /// Shows the received states, each rendered frame (client only).
    void OnUpdate();

    // Send operations, one per call.
    void CmdUpdateAttacking(bool attacking);
    void CmdUpdateDirection(int direction);
    void CmdUpdate();
    void RpcUpdate(float health);  ///< with the bound fighter's pose, pain and cut flags
    void RpcNewRound();
    void RpcReplay(bool value);
    void RpcBloodOneShot(float magnitude, runtime::Vector3 point, runtime::Vector3 normal);
    void RpcPlaySound(const std::string& effectName, bool wait, bool oneShot, float volumeMultiplier,
                      float pitchMultiplier);
    void RpcOnWinner(WinState winState);

    // Receive handlers, registered under "NetworkPlayer" with the calls' names.
    void CmdUpdateAttackingReceived(bool attacking);
    void CmdUpdateDirectionReceived(std::int32_t direction);
    void CmdUpdateReceived();
    void RpcUpdateReceived(float health, std::vector<runtime::Vector3> bodyPositions,
                           std::vector<runtime::Quaternion> bodyRotations, std::vector<float> bodyPain,
                           std::vector<bool> isCut);
    void RpcNewRoundReceived();
    void RpcReplayReceived(bool value);
    void RpcBloodOneShotReceived(float magnitude, runtime::Vector3 point, runtime::Vector3 normal);
    void RpcPlaySoundReceived(std::string effectName, bool wait, bool oneShot, float volumeMultiplier,
                              float pitchMultiplier);
    void RpcOnWinnerReceived(WinState winState);

    /// Restarts the lag watch (0.06 s of real time).
    void LagDetect();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    runtime::Routine UpdateRoutine();
    runtime::Routine LagRoutine();
    void OnWinner(Assets::Scripts::Wrestler* winner);
    void ApplyState(float health, const std::vector<float>& bodyPain, const std::vector<bool>& isCut);
    /// False (and logged) when a command arrives where no server is active.
    bool CommandSideOk(const char* name) const;
    /// False (and logged) when an RPC arrives where no client is active; false on the host.
    bool RpcSideOk(const char* name) const;
    /// Whether a state request may be answered now: at most one answer per update interval,
    /// however fast requests come; unevenly spaced ones lose none.
    bool AnswerDue();
    /// Logs a sound name the host asked for that this game lacks, once per name.
    void UnknownSound(const std::string& effectName);
    void UnbindMatchEvents();
    void UnbindFighterEvents();

    std::set<std::string> _unknownSounds;  // the names logged so far
    StateBuffer _received{UpdateInterval};  // client only: the host's latest states of the bound fighter
    std::optional<runtime::RoutineId> _lagRoutine;
    bool _lagging = false;
    double _answerCredit = 0;  // s of real time earned toward the next answer
    double _lastRequest = 0;   // real time of the last state request, s
    bool _froze = false;     // the lag watch stopped the host's match
    long _frozeAtWrite = 0;  // the time scale's write count when it did
    double _lagSince = 0;  // real time the stream last stalled at, s
    runtime::EventHandle _onGameReady = 0, _onClockUpdate = 0;
    runtime::EventHandle _onWalkChanged = 0, _onAttackingChanged = 0;
    runtime::EventHandle _sendNewRound = 0, _sendReplay = 0, _sendWinner = 0, _sendSound = 0, _sendBlood = 0;
    runtime::EventHandle _onNewRound = 0;
    runtime::Ref<Assets::Scripts::Wrestler> _eventsWrestler;  // whose locomotion holds our handlers
    runtime::Ref<GameUI> _winnerGame;                          // whose OnWinnerDetermined holds ours
};

}  // namespace Assets::Scripts
