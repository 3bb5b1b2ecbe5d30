/*
 * Wraps one IPv4 datagram socket that is opened and bound in the constructor and closed in the
 * destructor. Failures while opening or binding throw, whereas sending and receiving report
 * through their return values and never wait. Addresses cross the interface as dotted text and
 * host-order ports, converted to and from network order here.
 */
#include "runtime/net/UdpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace runtime::net {

static std::runtime_error SocketError(const std::string& what) {
    // Reads errno, so it must run before any other call that could change it.
    return std::runtime_error(what + ": " + std::strerror(errno));
}

UdpSocket::UdpSocket(std::uint16_t port) {
    _fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (_fd < 0) throw SocketError("cannot open a UDP socket");
    // The options are set before bind because address and port sharing are decided there.
    const int on = 1;
    ::setsockopt(_fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    ::setsockopt(_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    ::setsockopt(_fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    if (::bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // The error is built before close, which may overwrite errno. The close is needed here
        // because the destructor does not run when a constructor throws.
        const auto error = SocketError("cannot bind UDP port " + std::to_string(port));
        ::close(_fd);
        throw error;
    }
}

UdpSocket::~UdpSocket() { ::close(_fd); }

std::uint16_t UdpSocket::LocalPort() const {
    // Asks the system for the bound port, which is how a caller that passed 0 learns the one it
    // got.
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

bool UdpSocket::SendTo(const NetworkEndPoint& to, std::span<const std::uint8_t> bytes) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(to.Port);
    // Accepts dotted IPv4 text only; a host name is not looked up and gives false.
    if (::inet_pton(AF_INET, to.Address.c_str(), &address.sin_addr) != 1) return false;
    return ::sendto(_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof address) ==
           static_cast<ssize_t>(bytes.size());
}

std::optional<std::pair<std::span<const std::uint8_t>, NetworkEndPoint>> UdpSocket::Receive(
    std::span<std::uint8_t> buffer) {
    for (;;) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t got =
            ::recvfrom(_fd, buffer.data(), buffer.size(), MSG_TRUNC, reinterpret_cast<sockaddr*>(&from), &length);
        if (got < 0) return std::nullopt;  // nothing waiting (or a transient error)
        // MSG_TRUNC makes recvfrom return the datagram's full length: 600 bytes into a 512-byte
        // buffer gives 600, so the cut-off datagram is skipped and the next one tried.
        if (static_cast<std::size_t>(got) > buffer.size()) continue;
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        // The span points into the caller's buffer, so its contents last only until that buffer is
        // reused.
        return std::pair{std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(got)),
                         NetworkEndPoint{text, ntohs(from.sin_port)}};
    }
}

}  // namespace runtime::net
