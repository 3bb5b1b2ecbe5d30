#pragma once
// An IPv4 address and port, as discovery reports hosts and clients connect to them.
#include <cstdint>
#include <string>

namespace runtime::net {

struct NetworkEndPoint {
    /// Dotted decimal IPv4 address.
    std::string Address;
    std::uint16_t Port = 0;
    bool operator==(const NetworkEndPoint&) const = default;
};

}  // namespace runtime::net
