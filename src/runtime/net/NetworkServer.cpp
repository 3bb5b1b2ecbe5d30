/*
 * Admits connections and passes their events to the handlers given at construction. Remote peers
 * arrive through the transport's callbacks during Service, the host's own client through the local
 * link, and both meet in Receive. The _connections table decides who counts: messages from an id
 * without an entry are ignored, and its removal raises no Disconnected.
 */
#include "runtime/net/NetworkServer.h"

#include "runtime/core/Log.h"

namespace runtime::net {

NetworkServer::NetworkServer(const NetworkSettings& settings, ServerHandlers handlers)
    : _settings(settings),
      _handlers(std::move(handlers)),
      // One slot more than the host takes, to turn a further client away with a reason.
      _transport(Transport::Listen(settings.BindAddress, settings.Port,
                                   {.TimeoutMs = settings.TimeoutMs, .MaxPeers = settings.MaxConnections + 1})) {
    Log::Info("net", "server listening on {}:{}", settings.BindAddress, Port());
}

void NetworkServer::AttachLocal(LocalLink& link) {
    _local = &link;
    _localPending = true;
}

void NetworkServer::Poll() {
    // The flag is cleared first, so a handler that throws is not run again next poll. The record
    // is added before the handler, because Send checks for it.
    if (_localPending) {
        _localPending = false;
        _connections.emplace(LocalConnection, PeerRecord("the host's own client"));
        _handlers.Connected(LocalConnection);
    }
    if (_local) _local->ToServer.Drain([this](auto bytes) { Receive(LocalConnection, bytes); });
    _transport->Service(*this);
    // Flushing last lets what the handlers sent during this poll leave with it.
    _transport->Flush();
}

void NetworkServer::Send(ConnectionId connection, std::span<const std::uint8_t> bytes, Delivery delivery) {
    if (connection == LocalConnection) {
        if (_local && _connections.contains(LocalConnection)) _local->ToClient.Push(bytes);
    } else {
        _transport->Send(connection, bytes, delivery);
    }
}

void NetworkServer::SendToAll(std::span<const std::uint8_t> bytes, Delivery delivery) {
    for (const auto& [id, record] : _connections) Send(id, bytes, delivery);
}

void NetworkServer::Disconnect(ConnectionId connection) {
    if (connection != LocalConnection) _transport->Disconnect(connection);
}

void NetworkServer::OnPeerConnected(PeerId peer) {
    // The host's own client takes no remote place: with MaxConnections 4, five entries including
    // connection 0 mean four remote clients, and the next is refused.
    const std::size_t remote = _connections.size() - _connections.count(LocalConnection);
    if (remote >= _settings.MaxConnections) {
        Log::Warn("net", "client {} from {} turned away: the match is full", peer, _transport->PeerAddress(peer));
        _transport->Disconnect(peer, DisconnectReason::Full);
        return;
    }
    _connections.emplace(peer, PeerRecord("client " + std::to_string(peer) + " at " + _transport->PeerAddress(peer)));
    Log::Info("net", "client {} connected from {}", peer, _transport->PeerAddress(peer));
    _handlers.Connected(peer);
}

void NetworkServer::OnPeerDisconnected(PeerId peer, DisconnectReason reason) {
    // Erased before the handler runs, so a SendToAll from there no longer includes this peer.
    if (_connections.erase(peer) == 0) return;  // one turned away, or never let in
    Log::Info("net", "client {} {}", peer, reason == DisconnectReason::TimedOut ? "timed out" : "disconnected");
    _handlers.Disconnected(peer, reason);
}

void NetworkServer::OnPeerMessage(PeerId peer, std::span<const std::uint8_t> bytes) { Receive(peer, bytes); }

void NetworkServer::Receive(ConnectionId connection, std::span<const std::uint8_t> bytes) {
    const auto found = _connections.find(connection);
    if (found == _connections.end() || found->second.Closing()) return;
    const bool keep = found->second.Receive(bytes, _settings.MalformedLimit,
                                            [&](PayloadReader& reader) { _handlers.Message(connection, reader); });
    if (!keep && connection != LocalConnection) {
        Log::Warn("net", "disconnecting {}: too many malformed messages", found->second.Name());
        // The entry stays until the transport reports the disconnect, which raises Disconnected;
        // the mark makes Receive ignore messages that still arrive meanwhile.
        found->second.MarkClosing();
        Disconnect(connection);
    }
}

}  // namespace runtime::net
