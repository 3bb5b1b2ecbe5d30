#include "game/multiplayer/MenuNetworkDiscovery.h"

#include "game/match/model/MatchState.h"
#include "game/match/MenuCamera.h"
#include "game/multiplayer/ButtonWrapper.h"
#include "game/wrestler/Bot.h"
#include "runtime/core/Object.h"
#include "runtime/net/NetworkDiscovery.h"
#include "runtime/net/NetworkManager.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"

#include <algorithm>
#include <stdexcept>

namespace Assets::Scripts {

using runtime::net::ServerResponse;

namespace {

// Silence ticks (one a second) after which a host counts as gone.
constexpr float MaxSilentTicks = 4;

// The entry of the host at `address` among `servers`, or their end.
template <class Servers> auto Find(Servers& servers, const std::string& address) {
    return std::ranges::find(servers, address, [](const auto& e) { return e.first; });
}

}  // namespace

void MenuNetworkDiscovery::OnStart() {
    Network = runtime::net::NetworkManager::Instance();
    if (!Network) throw std::logic_error("the local-network menu needs a network manager");
    Discovery = Network->GetComponent<runtime::net::NetworkDiscovery>();
    if (!Discovery) throw std::logic_error("the network manager has no discovery component");
    HostButton->OnClick.Add([this] { Host(); });
    Discovery->StartDiscovery();
    // The discovery outlives this menu; the handler leaves with it (OnDestroy), so a menu
    // entered again gets answers only in its own list.
    _onServerFound = Discovery->OnServerFound.Add([this](const ServerResponse& response) { ServerFound(response); });
    if (SearchingHint) SearchingHint->SetActive(_discoveredServers.empty());
    StartRoutine(ServerTimeoutCoroutine());
}

void MenuNetworkDiscovery::OnDestroy() {
    if (Discovery) Discovery->OnServerFound.Remove(_onServerFound);
}

bool MenuNetworkDiscovery::Listening() const {
    return Discovery && Discovery->IsSearching() && (!Camera || Camera->MoveToTarget);
}

void MenuNetworkDiscovery::ServerFound(const ServerResponse& response) {
    if (!Listening()) return;
    const std::string& address = response.EndPoint.Address;
    const auto known = Find(_discoveredServers, address);
    if (known != _discoveredServers.end()) {
        known->second = response;
        ShowRow(std::size_t(known - _discoveredServers.begin()));
    } else if (_discoveredServers.size() < MaxServers) {
        _discoveredServers.emplace_back(address, response);
        ShowRow(_discoveredServers.size() - 1);
        if (SearchingHint) SearchingHint->SetActive(false);
    } else {
        return;  // full: this sender is not remembered, so a flood of senders costs nothing
    }
    _serversTimeout[address] = 0;
}

void MenuNetworkDiscovery::ShowRow(std::size_t index) {
    while (_rows.size() <= index) {
        ButtonWrapper& entry = ServerPrefab(*ServerList);
        // Names and addresses come from other machines: shown as written, never read as
        // markup, and cut with an ellipsis where they would leave their row.
        for (runtime::ui::Text* text : {entry.Label.Get(), entry.Detail.Get()}) {
            if (!text) continue;
            text->SetRichTextEnabled(false);
            text->SetWrap(false);
            text->SetEllipsis(true);
        }
        _rows.emplace_back(&entry);
    }
    ButtonWrapper& entry = *_rows[index];
    const ServerResponse& response = _discoveredServers[index].second;
    if (entry.Label) entry.Label->SetText(response.EndPoint.Address);
    if (entry.Detail) entry.Detail->SetText(response.HostName);
    // A clicked row lost its handler; the row gets it back when it is shown again.
    if (entry.Button->OnClick.Count() == 0) entry.Button->OnClick.Add([this, &entry] { Join(entry); });
}

void MenuNetworkDiscovery::UpdateList() {
    for (std::size_t i = 0; i < _discoveredServers.size(); ++i) ShowRow(i);
    if (SearchingHint) SearchingHint->SetActive(_discoveredServers.empty());
}

runtime::Routine MenuNetworkDiscovery::ServerTimeoutCoroutine() {
    while (GetObject().ActiveInHierarchy()) {
        // A copy: the pass changes and removes entries of the map it walks.
        const auto counts = _serversTimeout;
        for (const auto& [address, count] : counts) {
            if (++_serversTimeout[address] <= MaxSilentTicks) continue;
            const auto gone = Find(_discoveredServers, address);
            const auto row = _rows.begin() + (gone - _discoveredServers.begin());
            _discoveredServers.erase(gone);
            // The row leaves with its host: the rows below keep theirs, and the focus on them.
            (*row)->GetObject().SetActive(false);
            runtime::Object::Destroy(&(*row)->GetObject());
            _rows.erase(row);
            _serversTimeout.erase(address);
            UpdateList();
        }
        co_await runtime::WaitForSecondsRealtime{1};
    }
}

std::vector<ServerResponse> MenuNetworkDiscovery::Servers() const {
    std::vector<ServerResponse> servers;
    for (const auto& entry : _discoveredServers) servers.push_back(entry.second);
    return servers;
}

void MenuNetworkDiscovery::Host() {
    if (!Camera->MoveToTarget) return;  // already gliding into a match
    Network->StartHost();
    Discovery->AdvertiseServer();
    EnterMatch();
}

void MenuNetworkDiscovery::Join(const ButtonWrapper& row) {
    const auto at = std::ranges::find(_rows, &row, [](const auto& r) { return r.Get(); });
    if (!Camera->MoveToTarget || at == _rows.end()) return;
    Network->StartClient(_discoveredServers[std::size_t(at - _rows.begin())].second.ConnectAddress);
    // A second click on this entry, before the list is shown again, starts nothing.
    row.Button->OnClick.Clear();
    EnterMatch();
}

void MenuNetworkDiscovery::EnterMatch() {
    Bot::Enabled = false;
    Camera->Transition("Game", 0.25f);
    MatchState::Current.MultiPlayerGame = true;
}

}  // namespace Assets::Scripts
