#pragma once
// Local-network discovery datagrams (see docs/network.md), both starting with the magic
// "RGSD" and format version 1:
//   request:   magic, version, kind 1
//   response:  magic, version, kind 2, server id (u64 LE), game port (u16 LE),
//              host name (16-bit length string, at most MaxHostNameBytes)
// Parsing refuses anything else: other magic, version or kind, truncation, trailing bytes.
#include "runtime/net/NetworkEndPoint.h"

#include <cstdint>
#include <span>
#include <string>

namespace runtime::net {

class PayloadReader;
class PayloadWriter;

/// A host's answer to a search, as the searching device received it.
struct ServerResponse {
    /// Drawn at random by the host; the same in all of its answers.
    std::int64_t ServerId = 0;
    /// Where the answer came from.
    NetworkEndPoint EndPoint;
    /// Where to connect to play: the answer's address and the host's game port.
    NetworkEndPoint ConnectAddress;
    /// The host's name, for display only; control characters are replaced by '?'.
    std::string HostName;
};

struct DiscoveryAnswer {
    std::int64_t ServerId = 0;
    std::uint16_t GamePort = 0;
    std::string HostName;
};

constexpr std::size_t MaxHostNameBytes = 64;
constexpr std::size_t MaxDiscoveryDatagram = 128;

void WriteDiscoveryRequest(PayloadWriter& writer);
/// Host names longer than MaxHostNameBytes are cut.
void WriteDiscoveryAnswer(PayloadWriter& writer, const DiscoveryAnswer& answer);
/// True for a well-formed request.
bool IsDiscoveryRequest(std::span<const std::uint8_t> bytes);
/// Throws PayloadError for anything but a well-formed answer.
DiscoveryAnswer ReadDiscoveryAnswer(std::span<const std::uint8_t> bytes);

}  // namespace runtime::net
