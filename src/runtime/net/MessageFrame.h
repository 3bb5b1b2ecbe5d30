#pragma once
// The layer's framing around a call payload (see docs/network.md):
//   byte 0  magic 0xB5      byte 1  format version (1)      byte 2  message kind
//   Command, Rpc:  net id (u32 LE), call id (u32 LE), then the call's payload to the end
//   Spawn:         net id (u32 LE), owned-by-you flag (1 byte)
//   Despawn:       net id (u32 LE)
// A frame with another magic, version or kind, or a spawn with trailing bytes, is refused.
#include "runtime/net/PayloadReader.h"
#include "runtime/net/PayloadWriter.h"

#include <cstdint>

namespace runtime::net {

using NetId = std::uint32_t;
using CallId = std::uint32_t;

enum class MessageKind : std::uint8_t { Command = 1, Rpc = 2, Spawn = 3, Despawn = 4 };

struct MessageHeader {
    MessageKind Kind = MessageKind::Command;
    NetId Object = 0;
    CallId Call = 0;      ///< Command and Rpc only
    bool Owned = false;   ///< Spawn only: the receiving connection owns the object
};

constexpr std::uint8_t FrameMagic = 0xB5;
constexpr std::uint8_t FrameVersion = 1;

/// Writes a call frame's header; the payload follows.
void WriteCallHeader(PayloadWriter& writer, MessageKind kind, NetId object, CallId call);
void WriteSpawn(PayloadWriter& writer, NetId object, bool owned);
void WriteDespawn(PayloadWriter& writer, NetId object);
/// Reads the header; for a call the reader is left at the payload. Throws PayloadError.
MessageHeader ReadHeader(PayloadReader& reader);

}  // namespace runtime::net
