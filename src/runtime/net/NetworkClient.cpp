/*
 * Runs the client's end of the connection over one of two paths: the network transport or the
 * in-process link. Poll drives both, and arriving messages meet in Receive, which passes them to
 * the message handler through the host's PeerRecord. Exactly one of _transport and _local is set,
 * by the constructor used.
 */
#include "runtime/net/NetworkClient.h"

#include "runtime/core/Log.h"

namespace runtime::net {

NetworkClient::NetworkClient(const std::string& address, std::uint16_t port, const NetworkSettings& settings,
                             ClientHandlers handlers)
    : _settings(settings),
      _handlers(std::move(handlers)),
      _transport(Transport::Connect(address, port, {.TimeoutMs = settings.TimeoutMs, .MaxPeers = 1})) {
    Log::Info("net", "connecting to {}:{}", address, port);
}

// Keeps only a pointer to the link, which must outlive this client.
NetworkClient::NetworkClient(LocalLink& link, const NetworkSettings& settings, ClientHandlers handlers)
    : _settings(settings), _handlers(std::move(handlers)), _local(&link) {}

void NetworkClient::Poll() {
    if (_local) {
        if (!_connected) {
            // Set before the handler runs, so that the handler can already send. Connected is also
            // reported before the first queued message is delivered.
            _connected = true;
            _handlers.Connected();
        }
        _local->ToClient.Drain([this](auto bytes) { Receive(bytes); });
        return;
    }
    _transport->Service(*this);
    _transport->Flush();
}

void NetworkClient::Send(std::span<const std::uint8_t> bytes, Delivery delivery) {
    if (!_connected) return;
    if (_local) _local->ToServer.Push(bytes);
    else _transport->Send(_hostPeer, bytes, delivery);
}

void NetworkClient::Disconnect() {
    // _connected stays true until the transport reports the end during a later Poll. The local
    // link has nothing to disconnect.
    if (_transport && _connected) _transport->Disconnect(_hostPeer);
}

void NetworkClient::OnPeerConnected(PeerId peer) {
    _hostPeer = peer;
    _connected = true;
    Log::Info("net", "connected to the host at {}", _transport->PeerAddress(peer));
    _handlers.Connected();
}

void NetworkClient::OnPeerDisconnected(PeerId, DisconnectReason reason) {
    const bool wasConnected = _connected;
    _connected = false;
    // A host that turns us away lets us in first, then says why.
    Log::Info("net", "{}",
              reason == DisconnectReason::Full      ? "the host turned us away: the match is full"
              : !wasConnected                       ? "could not reach the host"
              : reason == DisconnectReason::TimedOut ? "the host timed out"
                                                    : "disconnected from the host");
    // When we ended the connection over malformed messages, the transport would report Left; the
    // closing mark turns that into Dropped.
    _handlers.Disconnected(_host.Closing() ? DisconnectReason::Dropped : reason);
}

void NetworkClient::OnPeerMessage(PeerId peer, std::span<const std::uint8_t> bytes) {
    if (peer == _hostPeer) Receive(bytes);
}

void NetworkClient::Receive(std::span<const std::uint8_t> bytes) {
    if (_host.Closing()) return;
    // The message is processed first in either case; _local only keeps the host's own client from
    // being cut off.
    if (_host.Receive(bytes, _settings.MalformedLimit, _handlers.Message) || _local) return;
    Log::Warn("net", "disconnecting from the host: too many malformed messages");
    // Marked before disconnecting, so messages still arriving are ignored.
    _host.MarkClosing();
    Disconnect();
}

}  // namespace runtime::net
