#pragma once
// The menu's local-network screen: searches for hosts as soon as the menu is up, lists one
// button per host that answers, forgets hosts silent for more than four seconds, and starts
// this device as host or as client of the clicked host before gliding into the match.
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
    /// Builds one list entry under `list`, in row `row` (0 on top).
    using EntryTemplate = std::function<ButtonWrapper&(runtime::Object& list, int row)>;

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
    /// Every answer, repeats included: remembers the host and resets its silence count.
    void ServerFound(const runtime::net::ServerResponse& response);
    /// Rebuilds the list from scratch, in order of first discovery.
    void UpdateList();

    /// The hosts listed now, in order of first discovery.
    std::vector<runtime::net::ServerResponse> Servers() const;

protected:
    void OnDestroy() override;

private:
    /// Once a second of real time: a host silent for more than four ticks is dropped.
    runtime::Routine ServerTimeoutCoroutine();
    void Host();
    void Join(const runtime::net::ServerResponse& response, runtime::ui::Button& button);
    void EnterMatch();

    // Keyed by server id; enumerated in order of first discovery.
    std::vector<std::pair<std::int64_t, runtime::net::ServerResponse>> _discoveredServers;
    std::map<std::int64_t, float> _serversTimeout;
    runtime::EventHandle _onServerFound = 0;
};

}  // namespace Assets::Scripts
