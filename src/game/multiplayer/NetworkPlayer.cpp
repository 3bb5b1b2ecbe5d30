#include "game/multiplayer/NetworkPlayer.h"

#include "game/effects/AudioManager.h"
#include "game/effects/BloodManager.h"
#include "game/frame/Clock.h"
#include "game/match/GameUI.h"
#include "game/multiplayer/FiniteValues.h"
#include "game/multiplayer/HostBounds.h"
#include "game/settings/SettingsManager.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/core/Log.h"
#include "runtime/core/Object.h"
#include "runtime/core/Time.h"
#include "runtime/net/NetworkDiscovery.h"
#include "runtime/net/NetworkManager.h"

#include <algorithm>
#include <cmath>

namespace Assets::Scripts {

using runtime::net::CallRegistry;

namespace {

const bool Registered = [] {
    using P = NetworkPlayer;
    const char* type = P::TypeName;
    CallRegistry::RegisterCommand(type, "CmdUpdateAttacking", &P::CmdUpdateAttackingReceived);
    CallRegistry::RegisterCommand(type, "CmdUpdateDirection", &P::CmdUpdateDirectionReceived);
    CallRegistry::RegisterCommand(type, "CmdUpdate", &P::CmdUpdateReceived, true, runtime::net::Delivery::Sequenced);
    // The state stream and its requests: a lost one is made good by the next, so it never holds
    // back the ones behind it.
    CallRegistry::RegisterRpc(type, "RpcUpdate", &P::RpcUpdateReceived, runtime::net::Delivery::Sequenced);
    CallRegistry::RegisterRpc(type, "RpcNewRound", &P::RpcNewRoundReceived);
    CallRegistry::RegisterRpc(type, "RpcReplay", &P::RpcReplayReceived);
    CallRegistry::RegisterRpc(type, "RpcBloodOneShot", &P::RpcBloodOneShotReceived);
    CallRegistry::RegisterRpc(type, "RpcPlaySound", &P::RpcPlaySoundReceived);
    CallRegistry::RegisterRpc(type, "RpcOnWinner", &P::RpcOnWinnerReceived);
    return true;
}();

runtime::net::NetworkDiscovery* Discovery() {
    auto* manager = runtime::net::NetworkManager::Instance();
    return manager ? manager->GetComponent<runtime::net::NetworkDiscovery>() : nullptr;
}

// The client's view is the host's reflected in x.
runtime::Vector3 MirrorX(runtime::Vector3 v) { return {-v.x, v.y, v.z}; }

}  // namespace

// Lifecycle.

void NetworkPlayer::Start() {
    _onGameReady = GameUI::OnGameReady.Add([this](GameUI* game) { OnGameReady(game); });
    // Joining a match that is already up binds to it whole: with the fighter alone, the
    // client would never follow this round's result or the host's next round.
    if (GameUI::Instance) OnGameReady(GameUI::Instance.Get());
}

void NetworkPlayer::OnEnable() {
    StartRoutine(UpdateRoutine());
    _onClockUpdate = Ragdolls::Engine::Clock::OnUpdate.Add([this] { OnUpdate(); });
}

void NetworkPlayer::OnDisable() { Ragdolls::Engine::Clock::OnUpdate.Remove(_onClockUpdate); }

void NetworkPlayer::OnDestroy() {
    GameUI::OnGameReady.Remove(_onGameReady);
    // The match objects may outlive this player (the other side left mid-round).
    UnbindMatchEvents();
    UnbindFighterEvents();
    if (_winnerGame) _winnerGame->OnWinnerDetermined.Remove(_sendWinner);
    if (!IsServer() || IsOwner()) return;
    // The client has left: the host waits for another and offers the game again.
    runtime::Time::SetTimeScale(0);
    if (auto* discovery = Discovery()) {
        discovery->StartDiscovery();
        runtime::Log::Guarded("net", [&] { discovery->AdvertiseServer(); });
    }
    MatchState::Current.ClientLeft();
}

void NetworkPlayer::Setup(Assets::Scripts::Wrestler* wrestler) {
    Wrestler = wrestler;
    _received.Clear();  // the last round's states are not this fighter's
    if (!IsOwner() && wrestler) {
        // The other side's fighter answers to its owner only, never to this keyboard.
        auto& locomotion = *wrestler->Locomotion;
        locomotion.WalkForward = locomotion.WalkBack = locomotion.AttackKey = runtime::input::KeyCode::None;
    }
    if (!IsOwner()) {
        // The other side's player is here: a match waiting for it starts.
        runtime::Time::SetTimeScale(SettingsManager::Current.GameSpeed);
        if (IsServer())
            if (auto* discovery = Discovery()) discovery->StopDiscovery();
    }
    if (IsServer() || !wrestler) return;
    SetupClient();
    UnbindFighterEvents();
    _eventsWrestler = wrestler;
    _onWalkChanged = wrestler->Locomotion->OnWalkDirectionChanged.Add([this](int d) { CmdUpdateDirection(d); });
    _onAttackingChanged = wrestler->Locomotion->OnAttackingChanged.Add([this](bool a) { CmdUpdateAttacking(a); });
}

void NetworkPlayer::OnGameReady(GameUI* game) {
    UnbindMatchEvents();  // a controller left without a new round must not keep ours twice
    Setup(IsOwner() ? game->LeftWrestler.Get() : game->RightWrestler.Get());
    Game = game;
    if (IsOwner() && IsServer()) {
        _sendNewRound = game->OnNewRound.Add([this] { RpcNewRound(); });
        _sendReplay = game->OnReplay.Add([this](bool value) { RpcReplay(value); });
        if (_winnerGame) _winnerGame->OnWinnerDetermined.Remove(_sendWinner);
        _winnerGame = game;
        _sendWinner = game->OnWinnerDetermined.Add([this](Assets::Scripts::Wrestler* w) { OnWinner(w); });
        _sendSound = AudioManager::OnPlaySound.Add(
            [this](const std::string& name, bool wait, bool oneShot, float volume, float pitch) {
                RpcPlaySound(name, wait, oneShot, volume, pitch);
            });
        _sendBlood = BloodManager::OnBloodOneShot.Add(
            [this](float magnitude, runtime::Vector3 point, runtime::Vector3 normal) {
                RpcBloodOneShot(magnitude, point, normal);
            });
    }
    _onNewRound = game->OnNewRound.Add([this] { OnNewRound(); });
}

void NetworkPlayer::OnNewRound() { UnbindMatchEvents(); }

void NetworkPlayer::UnbindMatchEvents() {
    if (Game) {
        Game->OnNewRound.Remove(_sendNewRound);
        Game->OnNewRound.Remove(_onNewRound);
        Game->OnReplay.Remove(_sendReplay);
    }
    AudioManager::OnPlaySound.Remove(_sendSound);
    BloodManager::OnBloodOneShot.Remove(_sendBlood);
    _sendNewRound = _onNewRound = _sendReplay = _sendSound = _sendBlood = 0;
}

void NetworkPlayer::UnbindFighterEvents() {
    if (_eventsWrestler && _eventsWrestler->Locomotion) {
        _eventsWrestler->Locomotion->OnWalkDirectionChanged.Remove(_onWalkChanged);
        _eventsWrestler->Locomotion->OnAttackingChanged.Remove(_onAttackingChanged);
    }
    _eventsWrestler = {};
    _onWalkChanged = _onAttackingChanged = 0;
}

void NetworkPlayer::OnWinner(Assets::Scripts::Wrestler* winner) { RpcOnWinner(WinStateFor(winner, Wrestler.Get())); }

// Routines.

runtime::Routine NetworkPlayer::UpdateRoutine() {
    while (GetObject().ActiveInHierarchy()) {
        // Also between rounds, while the next match scene comes up: the host hears that this
        // device is still there and does not take the scene change for lag.
        if (IsOwner()) CmdUpdate();
        co_await runtime::WaitForSecondsRealtime{UpdateInterval / RequestsPerInterval};
    }
}

void NetworkPlayer::LagDetect() {
    if (_lagRoutine) StopRoutine(*_lagRoutine);
    _lagRoutine = StartRoutine(LagRoutine());
}

runtime::Routine NetworkPlayer::LagRoutine() {
    const auto showWarning = [](bool shown) {
        if (GameUI::Instance && GameUI::Instance->ConnectionIssues) GameUI::Instance->ConnectionIssues->SetActive(shown);
    };
    // The watch lifts only its own freeze: a pause, an advert or anyone else who set the time
    // scale since keeps the match as they left it.
    if (_froze && runtime::Time::TimeScaleWrites() == _frozeAtWrite)
        runtime::Time::SetTimeScale(SettingsManager::Current.GameSpeed);
    _froze = false;
    showWarning(false);
    if (_lagging) runtime::Log::Info("net", "updates resumed after {:.2f} s", runtime::Time::RealtimeSinceStartup() - _lagSince);
    _lagging = false;
    co_await runtime::WaitForSecondsRealtime{LagTimeout};
    if (IsServer() && runtime::Time::TimeScale() > 0) {
        runtime::Time::SetTimeScale(0);
        _froze = true;
        _frozeAtWrite = runtime::Time::TimeScaleWrites();
    }
    showWarning(true);
    _lagging = true;
    _lagSince = runtime::Time::RealtimeSinceStartup() - LagTimeout;
    runtime::Log::Warn("net", "no update for {} s: {}", LagTimeout,
                       IsServer() ? "match frozen until the client's next one" : "connection warning shown");
}

// Side checks.

bool NetworkPlayer::CommandSideOk(const char* name) const {
    if (IsServer()) return true;
    runtime::Log::Error("net", "Command {} called on client.", name);
    return false;
}

bool NetworkPlayer::RpcSideOk(const char* name) const {
    if (!IsClient()) {
        runtime::Log::Error("net", "RPC {} called on server.", name);
        return false;
    }
    // The host hears its own RPCs through its local client; only the remote client acts.
    return !IsServer();
}

// Commands, on the host.

void NetworkPlayer::CmdUpdateAttacking(bool attacking) { CallCommand(TypeName, "CmdUpdateAttacking", attacking); }

void NetworkPlayer::CmdUpdateDirection(int direction) {
    CallCommand(TypeName, "CmdUpdateDirection", std::int32_t{direction});
}

void NetworkPlayer::CmdUpdate() { CallCommand(TypeName, "CmdUpdate"); }

void NetworkPlayer::CmdUpdateAttackingReceived(bool attacking) {
    if (!CommandSideOk("CmdUpdateAttacking")) return;
    if (Wrestler) Wrestler->Locomotion->SetAttacking(attacking);
}

void NetworkPlayer::CmdUpdateDirectionReceived(std::int32_t direction) {
    if (!CommandSideOk("CmdUpdateDirection")) return;
    // A remote count beyond one key's worth would multiply the walk push.
    if (Wrestler) Wrestler->Locomotion->SetWalkDirection(std::clamp(direction, -1, 1));
}

// RPCs, on the client.

void NetworkPlayer::RpcNewRound() { CallRpc(TypeName, "RpcNewRound"); }

void NetworkPlayer::RpcReplay(bool value) { CallRpc(TypeName, "RpcReplay", value); }

void NetworkPlayer::RpcBloodOneShot(float magnitude, runtime::Vector3 point, runtime::Vector3 normal) {
    CallRpc(TypeName, "RpcBloodOneShot", magnitude, point, normal);
}

void NetworkPlayer::RpcPlaySound(const std::string& effectName, bool wait, bool oneShot, float volumeMultiplier,
                                 float pitchMultiplier) {
    CallRpc(TypeName, "RpcPlaySound", effectName, wait, oneShot, volumeMultiplier, pitchMultiplier);
}

void NetworkPlayer::RpcOnWinner(WinState winState) { CallRpc(TypeName, "RpcOnWinner", winState); }

void NetworkPlayer::RpcNewRoundReceived() {
    if (RpcSideOk("RpcNewRound") && Game) Game->Continue();
}

void NetworkPlayer::RpcReplayReceived(bool value) {
    if (RpcSideOk("RpcReplay") && Game) Game->Replay(value);
}

void NetworkPlayer::RpcBloodOneShotReceived(float magnitude, runtime::Vector3 point, runtime::Vector3 normal) {
    if (!RpcSideOk("RpcBloodOneShot")) return;
    if (!std::isfinite(magnitude) || !Finite(point) || !Finite(normal))
        throw runtime::net::PayloadError("RpcBloodOneShot with a non-finite splash");
    BloodManager::StartBloodOneShot(std::clamp(magnitude, 0.0f, HostBounds::MaxSplashMagnitude),
                                    MirrorX(HostBounds::Bounded(point)), MirrorX(HostBounds::Bounded(normal)));
}

void NetworkPlayer::RpcPlaySoundReceived(std::string effectName, bool wait, bool oneShot, float volumeMultiplier,
                                         float pitchMultiplier) {
    if (!RpcSideOk("RpcPlaySound")) return;
    if (!std::isfinite(volumeMultiplier) || !std::isfinite(pitchMultiplier))
        throw runtime::net::PayloadError("RpcPlaySound with a non-finite volume or pitch");
    if (!AudioManager::HasEffect(effectName)) {
        UnknownSound(effectName);
        return;
    }
    AudioManager::PlayAudioEffect(effectName, wait, oneShot,
                                  std::clamp(volumeMultiplier, 0.0f, HostBounds::MaxVolumeMultiplier),
                                  std::clamp(pitchMultiplier, HostBounds::MinPitchMultiplier, HostBounds::MaxPitchMultiplier));
}

void NetworkPlayer::UnknownSound(const std::string& effectName) {
    // Once per name, and only for the first few names: a host inventing names writes no more.
    constexpr std::size_t MaxNamesLogged = 16;
    if (_unknownSounds.size() >= MaxNamesLogged || !_unknownSounds.insert(effectName).second) return;
    // Shown as text, never as lines of its own.
    std::string shown = effectName.substr(0, 64);
    std::ranges::replace_if(shown, [](unsigned char c) { return c < 0x20 || c == 0x7f; }, '?');
    runtime::Log::Warn("net", "the host asked for the sound \"{}\", which this game does not have; not played{}", shown,
                       _unknownSounds.size() == MaxNamesLogged ? " (further unknown names silently)" : "");
}

void NetworkPlayer::RpcOnWinnerReceived(WinState winState) {
    if (!RpcSideOk("RpcOnWinner")) return;
    if (winState != WinState::HostWon && winState != WinState::ClientWon && winState != WinState::Draw)
        throw runtime::net::PayloadError("RpcOnWinner: no such result");
    if (Game) Game->WinnerClient(winState);
}

}  // namespace Assets::Scripts
