#pragma once
// The host's side of the connections: remote clients over the transport, up to the settings'
// MaxConnections (a further one is turned away as Full), plus the host's own client as
// connection 0 through a local link. Received messages go to a dispatcher; one that throws
// PayloadError counts against its sender, and a sender that reaches the settings' malformed
// limit is disconnected.
#include "runtime/net/MessageQueue.h"
#include "runtime/net/NetworkSettings.h"
#include "runtime/net/PeerRecord.h"
#include "runtime/net/Transport.h"

#include <functional>
#include <map>
#include <memory>

namespace runtime::net {

/// A connection as the server sees it; 0 is the host's own client.
using ConnectionId = std::uint32_t;
constexpr ConnectionId LocalConnection = 0;

struct ServerHandlers {
    std::function<void(ConnectionId)> Connected;
    std::function<void(ConnectionId, DisconnectReason)> Disconnected;
    /// Dispatches one message; may throw PayloadError or MessageDropped.
    std::function<void(ConnectionId, PayloadReader&)> Message;
};

class NetworkServer final : private TransportListener {
public:
    /// Starts listening; throws std::runtime_error when the port cannot be bound.
    NetworkServer(const NetworkSettings& settings, ServerHandlers handlers);

    /// Makes the host's own client connection 0; it connects at the next Poll().
    void AttachLocal(LocalLink& link);
    /// Delivers what arrived since the last poll, then flushes what was sent.
    void Poll();
    void Send(ConnectionId connection, std::span<const std::uint8_t> bytes, Delivery delivery = Delivery::Reliable);
    void SendToAll(std::span<const std::uint8_t> bytes, Delivery delivery = Delivery::Reliable);
    void Disconnect(ConnectionId connection);
    /// Tells every remote client that the host is going, waiting up to `limit` ms for them to hear it.
    void DisconnectAll(std::uint32_t limit) { _transport->DisconnectAll(limit); }
    /// The port actually listened on.
    std::uint16_t Port() const { return _transport->LocalPort(); }
    std::size_t ConnectionCount() const { return _connections.size(); }
    TransportTraffic Traffic() const { return _transport->Traffic(); }

private:
    void OnPeerConnected(PeerId peer) override;
    void OnPeerDisconnected(PeerId peer, DisconnectReason reason) override;
    void OnPeerMessage(PeerId peer, std::span<const std::uint8_t> bytes) override;
    void Receive(ConnectionId connection, std::span<const std::uint8_t> bytes);

    NetworkSettings _settings;
    ServerHandlers _handlers;
    std::unique_ptr<Transport> _transport;
    LocalLink* _local = nullptr;
    bool _localPending = false;
    // Remote connection ids are the transport's peer ids (never 0).
    std::map<ConnectionId, PeerRecord> _connections;
};

}  // namespace runtime::net
