#include "game/multiplayer/MenuNetworkDiscovery.h"

#include "game/match/GameUI.h"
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

// Names and addresses come from other machines: shown as written, never read as markup.
void ShowPlain(runtime::ui::Text* text, const std::string& content) {
    if (!text) return;
    text->SetRichTextEnabled(false);
    text->SetText(content);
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

void MenuNetworkDiscovery::ServerFound(const ServerResponse& response) {
    const auto known = std::ranges::find(_discoveredServers, response.ServerId, [](const auto& e) { return e.first; });
    if (known == _discoveredServers.end()) _discoveredServers.emplace_back(response.ServerId, response);
    else known->second = response;
    _serversTimeout[response.ServerId] = 0;
    UpdateList();
}

void MenuNetworkDiscovery::UpdateList() {
    for (runtime::Transform* child : ServerList->GetTransform().Children()) {
        child->GetObject().SetActive(false);  // gone from this frame's picture, freed at its end
        runtime::Object::Destroy(&child->GetObject());
    }
    int row = 0;
    for (const auto& [id, response] : _discoveredServers) {
        ButtonWrapper& entry = ServerPrefab(*ServerList, row++);
        ShowPlain(entry.Label.Get(), response.EndPoint.Address);
        ShowPlain(entry.Detail.Get(), response.HostName);
        runtime::ui::Button& button = *entry.Button;
        button.OnClick.Add([this, response, &button] { Join(response, button); });
    }
    if (SearchingHint) SearchingHint->SetActive(_discoveredServers.empty());
}

runtime::Routine MenuNetworkDiscovery::ServerTimeoutCoroutine() {
    while (GetObject().ActiveInHierarchy()) {
        // A copy: the pass changes and removes entries of the map it walks.
        const auto counts = _serversTimeout;
        for (const auto& [id, count] : counts) {
            if (++_serversTimeout[id] <= MaxSilentTicks) continue;
            std::erase_if(_discoveredServers, [id](const auto& e) { return e.first == id; });
            _serversTimeout.erase(id);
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

void MenuNetworkDiscovery::Join(const ServerResponse& response, runtime::ui::Button& button) {
    if (!Camera->MoveToTarget) return;
    Network->StartClient(response.ConnectAddress);
    // A second click on this entry, before the list is rebuilt, starts nothing.
    button.OnClick.Clear();
    EnterMatch();
}

void MenuNetworkDiscovery::EnterMatch() {
    Bot::Enabled = false;
    Camera->Transition("Game", 0.25f);
    GameUI::MultiPlayerGame = true;
}

}  // namespace Assets::Scripts
