#pragma once
// Datagram transport between one host and its peers (ENet behind it; the header keeps ENet
// out), on two channels: reliable and ordered, or unreliable and sequenced. Service() is
// non-blocking and reports what happened since the last call to the listener, on the caller's
// thread.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace runtime::net {

/// A peer of one transport; never reused while the transport lives.
using PeerId = std::uint32_t;

/// How a message travels. Reliable: on channel 0, resent until acknowledged, delivered in the
/// order sent. Sequenced: on channel 1, sent once; a lost one stays lost and one that arrives
/// after a newer one is dropped, so nothing waits behind it (a stream of states).
enum class Delivery : std::uint8_t { Reliable, Sequenced };

/// Why a connection ended, as the side that did not end it hears it.
enum class DisconnectReason : std::uint8_t {
    Left,      ///< the far side said goodbye: it stopped, quit or left the match
    TimedOut,  ///< the far side stopped answering, or never answered a connection attempt
    Full,      ///< the host turned this peer away: it has all the players it takes
    Dropped,   ///< this side cut the far side off for its malformed messages (never from a transport)
};

class TransportListener {
public:
    virtual ~TransportListener() = default;
    virtual void OnPeerConnected(PeerId peer) = 0;
    virtual void OnPeerDisconnected(PeerId peer, DisconnectReason reason) = 0;
    virtual void OnPeerMessage(PeerId peer, std::span<const std::uint8_t> bytes) = 0;
};

/// Bytes on the wire (UDP payloads, the transport's own headers and acknowledgements included).
struct TransportTraffic {
    std::uint64_t SentBytes = 0;
    std::uint64_t ReceivedBytes = 0;
};

struct TransportOptions {
    /// Peers that stop acknowledging for this long are dropped, ms.
    std::uint32_t TimeoutMs = 5000;
    std::size_t MaxPeers = 4;
};

class Transport {
public:
    virtual ~Transport() = default;

    /// Accepts peers on `bindAddress`:`port` (port 0 picks a free one). Throws std::runtime_error.
    static std::unique_ptr<Transport> Listen(const std::string& bindAddress, std::uint16_t port,
                                             TransportOptions options);
    /// Starts connecting to `address`:`port`; the server becomes the only peer. Throws std::runtime_error.
    static std::unique_ptr<Transport> Connect(const std::string& address, std::uint16_t port, TransportOptions options);

    virtual void Service(TransportListener& listener) = 0;
    /// Queues a message to the peer; unknown peers are ignored.
    virtual void Send(PeerId peer, std::span<const std::uint8_t> bytes, Delivery delivery = Delivery::Reliable) = 0;
    /// Pushes queued messages onto the wire now.
    virtual void Flush() = 0;
    /// Starts a graceful disconnect that tells the peer `reason` (Left or Full); the listener
    /// hears of it once it is done.
    virtual void Disconnect(PeerId peer, DisconnectReason reason = DisconnectReason::Left) = 0;
    /// Says goodbye to every peer and waits up to `limit` ms for them to hear it, so that the far
    /// side learns at once that this side has gone, rather than after a timeout.
    virtual void DisconnectAll(std::uint32_t limit) = 0;
    /// The local port the transport is bound to.
    virtual std::uint16_t LocalPort() const = 0;
    /// The peer's address in dotted text form, or "" for an unknown peer.
    virtual std::string PeerAddress(PeerId peer) const = 0;
    /// Totals since the transport was made.
    virtual TransportTraffic Traffic() const = 0;
};

}  // namespace runtime::net
