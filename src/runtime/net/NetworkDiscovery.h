#pragma once
// Local-network discovery, a component on the network manager's object. A searching device
// broadcasts a request every SearchInterval; an advertising host answers each request with its
// server id, game port and name; every answer received raises OnServerFound (repeats included:
// the listener ages hosts that stop answering). Polled by the manager, on the main thread.
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"
#include "runtime/net/DiscoveryMessage.h"
#include "runtime/net/UdpSocket.h"
#include "runtime/net/WriterPool.h"

#include <chrono>
#include <memory>

namespace runtime::net {

/// The UDP port hosts listen on for discovery requests.
constexpr std::uint16_t DefaultDiscoveryPort = 47777;

class NetworkDiscovery final : public Component {
public:
    /// Discovery port; an advertiser with port 0 picks a free one (see AdvertisedPort()).
    std::uint16_t Port = DefaultDiscoveryPort;
    /// Where search requests go; tests use a loopback address.
    std::string BroadcastAddress = "255.255.255.255";
    /// Real time between search requests, s.
    float SearchInterval = 1.0f;
    /// Name sent in answers; empty for this machine's host name.
    std::string HostName;
    /// Game port sent in answers; 0 for the manager's listening port (or the default).
    std::uint16_t GamePort = 0;

    /// Starts broadcasting search requests (the first at the next poll).
    void StartDiscovery();
    /// Starts answering other devices' searches.
    void AdvertiseServer();
    /// Stops searching and advertising.
    void StopDiscovery();
    bool IsSearching() const { return _search != nullptr; }
    bool IsAdvertising() const { return _advertise != nullptr; }
    /// The port the advertiser is bound to; 0 when not advertising.
    std::uint16_t AdvertisedPort() const { return _advertise ? _advertise->LocalPort() : 0; }
    std::int64_t ServerId() const { return _serverId; }

    Event<const ServerResponse&> OnServerFound;

    /// Sends due requests, answers waiting requests, raises OnServerFound for waiting answers.
    void Poll();

protected:
    void Awake() override;
    void OnDestroy() override { StopDiscovery(); }

private:
    void AnswerRequests();
    void CollectAnswers();
    std::uint16_t AdvertisedGamePort() const;

    std::unique_ptr<UdpSocket> _search;
    std::unique_ptr<UdpSocket> _advertise;
    std::chrono::steady_clock::time_point _nextSearch;
    std::int64_t _serverId = 0;
    bool _loggedBadAnswer = false;
    WriterPool _writers;
};

}  // namespace runtime::net
