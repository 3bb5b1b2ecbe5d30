#pragma once
// A non-blocking IPv4 UDP socket (POSIX), for local-network discovery.
#include "runtime/net/NetworkEndPoint.h"

#include <cstdint>
#include <optional>
#include <span>

namespace runtime::net {

class UdpSocket {
public:
    /// Bound to every interface on `port` (0 for a free one), broadcasts allowed. Several
    /// sockets may share a port. Throws std::runtime_error.
    explicit UdpSocket(std::uint16_t port);
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    std::uint16_t LocalPort() const;
    /// False when the datagram could not be sent (unreachable, bad address).
    bool SendTo(const NetworkEndPoint& to, std::span<const std::uint8_t> bytes);
    /// The next waiting datagram, copied into `buffer`; nothing when none waits. Datagrams
    /// longer than the buffer are discarded.
    std::optional<std::pair<std::span<const std::uint8_t>, NetworkEndPoint>> Receive(std::span<std::uint8_t> buffer);

private:
    int _fd = -1;
};

}  // namespace runtime::net
