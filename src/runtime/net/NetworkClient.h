#pragma once
// A device's connection to the host: over the transport to a remote host, or through the local
// link when the device is the host itself. Only the host's messages are accepted; a host that
// keeps sending malformed messages is disconnected.
#include "runtime/net/MessageQueue.h"
#include "runtime/net/NetworkSettings.h"
#include "runtime/net/PeerRecord.h"
#include "runtime/net/Transport.h"

#include <functional>
#include <memory>

namespace runtime::net {

struct ClientHandlers {
    std::function<void()> Connected;
    /// The connection ended, or the attempt failed.
    std::function<void(DisconnectReason)> Disconnected;
    /// Dispatches one message; may throw PayloadError or MessageDropped.
    std::function<void(PayloadReader&)> Message;
};

class NetworkClient final : private TransportListener {
public:
    /// Starts connecting to a remote host; throws std::runtime_error for an unusable address.
    NetworkClient(const std::string& address, std::uint16_t port, const NetworkSettings& settings,
                  ClientHandlers handlers);
    /// The host's own client; it connects at the first Poll().
    NetworkClient(LocalLink& link, const NetworkSettings& settings, ClientHandlers handlers);

    void Poll();
    void Send(std::span<const std::uint8_t> bytes, Delivery delivery = Delivery::Reliable);
    void Disconnect();
    /// Tells the host this client is going, waiting up to `limit` ms for it to hear it.
    void Leave(std::uint32_t limit) {
        if (_transport) _transport->DisconnectAll(limit);
    }
    bool IsConnected() const { return _connected; }
    bool IsLocal() const { return _local != nullptr; }
    /// Wire totals; zero for the host's own client, which never touches the wire.
    TransportTraffic Traffic() const { return _transport ? _transport->Traffic() : TransportTraffic{}; }

private:
    void OnPeerConnected(PeerId peer) override;
    void OnPeerDisconnected(PeerId peer, DisconnectReason reason) override;
    void OnPeerMessage(PeerId peer, std::span<const std::uint8_t> bytes) override;
    void Receive(std::span<const std::uint8_t> bytes);

    NetworkSettings _settings;
    ClientHandlers _handlers;
    std::unique_ptr<Transport> _transport;
    LocalLink* _local = nullptr;
    PeerRecord _host{"the host"};
    PeerId _hostPeer = 0;
    bool _connected = false;
};

}  // namespace runtime::net
