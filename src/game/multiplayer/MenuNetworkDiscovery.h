#pragma once
// The menu's local-network screen: searches for hosts as soon as the menu is up, lists one
// button per host that answers, forgets hosts silent for more than four seconds, and starts
// this device as host or as client of the clicked host before gliding into the match. Answers
// come from anyone on the network, so the list keeps one entry per sender address, at most
// MaxServers of them, takes answers only while it searches, updates a host's row in place and
// takes the row away with its host, so every other row keeps its host.
#include "game/frame/IOnStart.h"
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"
#include "runtime/net/DiscoveryMessage.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace runtime::net {
class NetworkDiscovery;
class NetworkManager;
}  // namespace runtime::net

namespace runtime::ui {
class Button;
}

namespace Assets::Scripts {

class ButtonWrapper;
class MenuCamera;

class MenuNetworkDiscovery : public runtime::Component, public Ragdolls::Engine::SceneManagement::IOnStart {
public:
    /// Builds one list entry as the last child of `list`, which places its entries.
    using EntryTemplate = std::function<ButtonWrapper&(runtime::Object& list)>;
    /// Hosts listed at most; answers from further addresses wait for a place to come free.
    static constexpr std::size_t MaxServers = 16;

    runtime::Ref<runtime::net::NetworkManager> Network;      ///< set at start
    runtime::Ref<runtime::net::NetworkDiscovery> Discovery;  ///< set at start
    runtime::Ref<MenuCamera> Camera;
    runtime::Ref<runtime::ui::Button> HostButton;
    EntryTemplate ServerPrefab;
    /// Holds the entries; every child is an entry.
    runtime::Ref<runtime::Object> ServerList;
    /// Shown while no host is listed; may be empty.
    runtime::Ref<runtime::Object> SearchingHint;

    /// Takes the network manager (throws std::logic_error when there is none), starts searching.
    void OnStart() override;
    /// Every answer, repeats included, while searching: remembers the host under its address
    /// (a newer answer from there replaces the older one in its row) and resets its silence count.
    void ServerFound(const runtime::net::ServerResponse& response);
    /// Shows the hosts in their rows, in order of first discovery.
    void UpdateList();

    /// The hosts listed now, in order of first discovery.
    std::vector<runtime::net::ServerResponse> Servers() const;

protected:
    void OnDestroy() override;

private:
    /// Once a second of real time: a host silent for more than four ticks is dropped.
    runtime::Routine ServerTimeoutCoroutine();
    /// Answers count while the search runs and no match is being entered.
    bool Listening() const;
    /// Shows host `index` in its row, making the row the first time.
    void ShowRow(std::size_t index);
    void Host();
    void Join(const ButtonWrapper& row);
    void EnterMatch();

    // Keyed by the answer's sender address; enumerated in order of first discovery.
    std::vector<std::pair<std::string, runtime::net::ServerResponse>> _discoveredServers;
    std::map<std::string, float> _serversTimeout;
    std::vector<runtime::Ref<ButtonWrapper>> _rows;  // one per host, in the same order
    runtime::EventHandle _onServerFound = 0;
};

}  // namespace Assets::Scripts
