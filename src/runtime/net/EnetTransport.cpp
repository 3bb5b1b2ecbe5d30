// The ENet backend of Transport.
#include "runtime/net/Transport.h"

#include <enet/enet.h>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace runtime::net {
namespace {

// Sent with our own disconnects, so the far side can tell a goodbye from a timeout, and a host
// that is full from one that left.
constexpr enet_uint32 GoodbyeCode = 0x52474259;
constexpr enet_uint32 FullCode = 0x5247464C;
// Channel 0 reliable and ordered, channel 1 unreliable and sequenced (see Delivery).
constexpr std::size_t ChannelCount = 2;

// A failed start throws out of call_once, which leaves the flag unset, so the next Listen or
// Connect tries again. The shutdown hook is registered only after success.
void InitialiseEnetOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (enet_initialize() != 0) throw std::runtime_error("ENet failed to initialise");
        std::atexit(enet_deinitialize);
    });
}

ENetAddress ResolveAddress(const std::string& text, std::uint16_t port) {
    ENetAddress address{};
    address.port = port;
    if (text.empty() || text == "0.0.0.0") address.host = ENET_HOST_ANY;
    else if (enet_address_set_host_ip(&address, text.c_str()) != 0 &&
             enet_address_set_host(&address, text.c_str()) != 0)
        throw std::runtime_error("cannot resolve network address '" + text + "'");
    return address;
}

// Maps ENet peers to PeerIds. The id is kept both as the key in _peers and in the peer's data
// pointer, so lookups work in either direction; the two are set together in Adopt and must be
// cleared together when a peer goes.
class EnetTransport final : public Transport {
public:
    // Takes over the host, which the destructor destroys.
    EnetTransport(ENetHost* host, TransportOptions options, bool isClient)
        : _host(host), _options(options), _isClient(isClient) {}

    // Peers still listed get one unacknowledged goodbye, with no event and no waiting. Call
    // DisconnectAll first when the far side should reliably hear it.
    ~EnetTransport() override {
        for (auto& [id, peer] : _peers) enet_peer_disconnect_now(peer, GoodbyeCode);
        enet_host_flush(_host);
        enet_host_destroy(_host);
    }

    // Gives the server peer its id before the handshake ends. Dispatch relies on this to tell the
    // client's own server from a stranger.
    void AddServerPeer(ENetPeer* peer) { Adopt(peer); }

    // The zero timeout means it never waits: it handles what has arrived and returns. Listener
    // callbacks run inside this loop.
    void Service(TransportListener& listener) override {
        ENetEvent event;
        while (enet_host_service(_host, &event, 0) > 0) Dispatch(event, listener);
    }

    // Queues the bytes, which leave at the next Flush or Service. An unknown or departed peer is
    // ignored without an error.
    void Send(PeerId peer, std::span<const std::uint8_t> bytes, Delivery delivery) override {
        const auto found = _peers.find(peer);
        if (found == _peers.end()) return;
        const bool reliable = delivery == Delivery::Reliable;
        // A sequenced message too long for one datagram is cut into fragments sent once as well,
        // never resent behind the rest of the stream.
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(),
                                                reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT);
        // ENet owns the packet once the send succeeds; after a failure it is still ours to
        // destroy.
        if (enet_peer_send(found->second, reliable ? 0 : 1, packet) != 0) enet_packet_destroy(packet);
    }

    void Flush() override { enet_host_flush(_host); }

    TransportTraffic Traffic() const override { return {_host->totalSentData, _host->totalReceivedData}; }

    // Only starts the goodbye. The peer stays in _peers until its disconnect event reaches
    // Dispatch, so the caller must keep servicing the transport.
    void Disconnect(PeerId peer, DisconnectReason reason) override {
        const auto found = _peers.find(peer);
        if (found == _peers.end()) return;
        _leaving.insert(peer);
        enet_peer_disconnect(found->second, reason == DisconnectReason::Full ? FullCode : GoodbyeCode);
    }

    // Says goodbye to every peer and blocks until all have acknowledged or `limit` ms have passed.
    // It runs its own event loop, so the listener hears nothing of these departures, and messages
    // arriving meanwhile are discarded.
    void DisconnectAll(std::uint32_t limit) override {
        for (auto& [id, peer] : _peers) {
            _leaving.insert(id);
            enet_peer_disconnect(peer, GoodbyeCode);
        }
        // The goodbye is acknowledged like any reliable message: resent if lost, for a while.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit);
        ENetEvent event;
        while (!_peers.empty() && std::chrono::steady_clock::now() < deadline) {
            // Waits at most 5 ms at a time, so the deadline is checked often even when nothing
            // arrives.
            if (enet_host_service(_host, &event, 5) <= 0) continue;
            if (event.type == ENET_EVENT_TYPE_DISCONNECT && IdOf(event.peer) != 0) {
                _peers.erase(IdOf(event.peer));
                event.peer->data = nullptr;
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                enet_packet_destroy(event.packet);
            }
        }
    }

    // Asks the socket rather than remembering the requested port, so after listening on port 0 it
    // gives the one the system picked.
    std::uint16_t LocalPort() const override {
        ENetAddress bound{};
        enet_socket_get_address(_host->socket, &bound);
        return bound.port;
    }

    std::string PeerAddress(PeerId peer) const override {
        const auto found = _peers.find(peer);
        if (found == _peers.end()) return {};
        char text[64] = {};
        enet_address_get_host_ip(&found->second->address, text, sizeof text);
        return text;
    }

private:
    // Registers a peer under a fresh id. Ids count up from 1 and are not reused for later peers,
    // so an old id does not reach a newcomer in the same ENet slot.
    PeerId Adopt(ENetPeer* peer) {
        const PeerId id = _nextId++;
        peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
        // With minimum and maximum equal, a peer is dropped once a reliable packet has gone
        // unacknowledged for TimeoutMs, whatever the round-trip time. The 0 keeps ENet's default
        // limit.
        enet_peer_timeout(peer, 0, _options.TimeoutMs, _options.TimeoutMs);
        _peers[id] = peer;
        return id;
    }

    // Gives 0 for a peer that was never adopted or has already been let go, since its data pointer
    // is null.
    static PeerId IdOf(const ENetPeer* peer) {
        return static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(peer->data));
    }

    void Dispatch(const ENetEvent& event, TransportListener& listener) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            // A client talks to its server only; anyone else knocking is turned away.
            if (_isClient && IdOf(event.peer) == 0) {
                enet_peer_reset(event.peer);
                return;
            }
            // The client's server already has an id from AddServerPeer; a peer reaching a
            // listening host gets one here.
            listener.OnPeerConnected(IdOf(event.peer) != 0 ? IdOf(event.peer) : Adopt(event.peer));
            return;
        case ENET_EVENT_TYPE_RECEIVE: {
            const PeerId id = IdOf(event.peer);
            // The listener's span points into the packet destroyed on the next line, so it must
            // copy whatever it wants to keep.
            if (id != 0) listener.OnPeerMessage(id, {event.packet->data, event.packet->dataLength});
            enet_packet_destroy(event.packet);
            return;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
            const PeerId id = IdOf(event.peer);
            if (id == 0) return;
            // The far side's code decides first. An end we asked for counts as Left even when the
            // event carries no code, which is what _leaving is for; anything else, including a
            // failed connection attempt, is TimedOut.
            const DisconnectReason reason = event.data == FullCode                             ? DisconnectReason::Full
                                            : event.data == GoodbyeCode || _leaving.contains(id) ? DisconnectReason::Left
                                                                                                 : DisconnectReason::TimedOut;
            // The peer is forgotten before the listener is told, so a Send or Disconnect for this
            // id from inside the callback does nothing.
            _peers.erase(id);
            _leaving.erase(id);
            // ENet reuses peer slots. A stale id left here would make the next connection in this
            // slot look already adopted.
            event.peer->data = nullptr;
            listener.OnPeerDisconnected(id, reason);
            return;
        }
        case ENET_EVENT_TYPE_NONE:
            return;
        }
    }

    ENetHost* _host;
    TransportOptions _options;
    bool _isClient;
    PeerId _nextId = 1;
    std::unordered_map<PeerId, ENetPeer*> _peers;
    // Peers we have begun to disconnect but whose end has not been reported yet.
    std::unordered_set<PeerId> _leaving;
};

}  // namespace

std::unique_ptr<Transport> Transport::Listen(const std::string& bindAddress, std::uint16_t port,
                                             TransportOptions options) {
    InitialiseEnetOnce();
    const ENetAddress address = ResolveAddress(bindAddress, port);
    // The two zeros leave incoming and outgoing bandwidth unlimited.
    ENetHost* host = enet_host_create(&address, options.MaxPeers, ChannelCount, 0, 0);
    if (!host) throw std::runtime_error("cannot listen on " + bindAddress + ":" + std::to_string(port));
    return std::make_unique<EnetTransport>(host, options, false);
}

// Returns before the handshake is done. Success or failure arrives later through Service, as
// OnPeerConnected or OnPeerDisconnected.
std::unique_ptr<Transport> Transport::Connect(const std::string& address, std::uint16_t port,
                                              TransportOptions options) {
    InitialiseEnetOnce();
    const ENetAddress server = ResolveAddress(address, port);
    // No bind address, and room for a single peer: the server.
    ENetHost* host = enet_host_create(nullptr, 1, ChannelCount, 0, 0);
    if (!host) throw std::runtime_error("cannot open a client socket");
    ENetPeer* peer = enet_host_connect(host, &server, ChannelCount, 0);
    if (!peer) {
        // No transport owns the host yet, so it has to be destroyed by hand before throwing.
        enet_host_destroy(host);
        throw std::runtime_error("cannot connect to " + address + ":" + std::to_string(port));
    }
    auto transport = std::make_unique<EnetTransport>(host, options, true);
    transport->AddServerPeer(peer);
    return transport;
}

}  // namespace runtime::net
