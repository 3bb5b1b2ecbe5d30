/*
 * Splits the loss of the host into two steps: the network callbacks only note the reason, and
 * Update acts on it when the match can be left. A loss noted while a scene is still loading is
 * therefore kept until the match interface exists. The handlers are added in Start and removed in
 * OnDestroy.
 */
#include "game/multiplayer/HostWatch.h"

#include "game/match/GameUI.h"
#include "game/platform/AndroidUtils.h"
#include "runtime/core/Log.h"
#include "runtime/core/Object.h"
#include "runtime/net/NetworkManager.h"

namespace Assets::Scripts {

using runtime::net::DisconnectReason;

std::string HostWatch::Message(DisconnectReason reason) {
    switch (reason) {
    case DisconnectReason::Full: return "Could not join: the match is full";
    case DisconnectReason::Left: return "The host left the match";
    case DisconnectReason::TimedOut:
    case DisconnectReason::Dropped: break;
    }
    // Time-outs and dropped connections share this general text.
    return "Lost the connection to the host";
}

void HostWatch::Start() {
    if (auto* network = GetComponent<runtime::net::NetworkManager>()) {
        _onLost = network->OnClientDisconnect.Add([this](DisconnectReason reason) { _lost = reason; });
        _onJoined = network->OnClientConnect.Add([this] { _lost.reset(); });  // a new host, a new match
    }
}

void HostWatch::OnDestroy() {
    if (auto* network = GetComponent<runtime::net::NetworkManager>()) {
        network->OnClientDisconnect.Remove(_onLost);
        network->OnClientConnect.Remove(_onJoined);
    }
}

void HostWatch::Update() {
    GameUI* game = GameUI::Instance.Get();
    // Returning here leaves _lost set, so the check repeats on the next frame.
    if (!_lost || !game || !MatchState::Current.MultiPlayerGame) return;
    const std::string message = Message(*_lost);
    // Cleared before the menu is called, so that the following frames do not repeat the warning
    // and the toast; the message was built first because it needs the reason.
    _lost.reset();
    runtime::Log::Warn("net", "{}; back to the menu", message);
    if (game->ConnectionIssues) game->ConnectionIssues->SetActive(true);
    runtime::Log::Guarded("net", [&] { AndroidUtils::ShowToast(message); });
    game->Menu();
}

}  // namespace Assets::Scripts
