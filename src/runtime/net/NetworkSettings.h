#pragma once
// The network layer's settings, scene data of the network manager.
#include <cstdint>
#include <string>

namespace runtime::net {

/// The game's port on the local network (UDP).
constexpr std::uint16_t DefaultGamePort = 7777;

struct NetworkSettings {
    /// Address the host listens on; "0.0.0.0" for every interface.
    std::string BindAddress = "0.0.0.0";
    /// Port the host listens on and clients connect to; 0 lets the host pick a free one.
    std::uint16_t Port = DefaultGamePort;
    /// A peer that stops answering for this long is disconnected, ms.
    std::uint32_t TimeoutMs = 5000;
    /// Remote clients the host accepts at once.
    std::size_t MaxConnections = 4;
    /// Malformed messages after which a peer is disconnected.
    int MalformedLimit = 8;
};

}  // namespace runtime::net
