/*
 * Writes and reads the header in front of every game message. All kinds share a 7-byte prefix of
 * magic, version, kind and net id; a call adds its 4-byte call id, so its payload starts at byte
 * 11, and a spawn adds one flag byte. ReadHeader mirrors the writers, so a change to the layout
 * has to be made on both sides.
 */
#include "runtime/net/MessageFrame.h"

#include "runtime/net/PayloadError.h"

#include <string>

namespace runtime::net {

static void WritePrefix(PayloadWriter& writer, MessageKind kind, NetId object) {
    writer.WriteByte(FrameMagic);
    writer.WriteByte(FrameVersion);
    writer.WriteByte(static_cast<std::uint8_t>(kind));
    writer.WriteUInt32(object);
}

void WriteCallHeader(PayloadWriter& writer, MessageKind kind, NetId object, CallId call) {
    WritePrefix(writer, kind, object);
    writer.WriteUInt32(call);
}

void WriteSpawn(PayloadWriter& writer, NetId object, bool owned) {
    WritePrefix(writer, MessageKind::Spawn, object);
    writer.WriteBool(owned);
}

void WriteDespawn(PayloadWriter& writer, NetId object) { WritePrefix(writer, MessageKind::Despawn, object); }

MessageHeader ReadHeader(PayloadReader& reader) {
    if (reader.ReadByte() != FrameMagic) throw PayloadError("not a game message (bad magic)");
    const std::uint8_t version = reader.ReadByte();
    // Checked before anything further is read, since the layout of the rest depends on the
    // version.
    if (version != FrameVersion)
        throw PayloadError("message format version " + std::to_string(version) + ", expected " +
                           std::to_string(FrameVersion));
    MessageHeader header;
    const std::uint8_t kind = reader.ReadByte();
    header.Object = reader.ReadUInt32();
    switch (kind) {
    case static_cast<std::uint8_t>(MessageKind::Command):
    case static_cast<std::uint8_t>(MessageKind::Rpc):
        header.Kind = static_cast<MessageKind>(kind);
        // There is no end check for calls: the remaining bytes are the payload, and the registered
        // invoker checks that they are used up.
        header.Call = reader.ReadUInt32();
        return header;
    case static_cast<std::uint8_t>(MessageKind::Spawn):
        header.Kind = MessageKind::Spawn;
        header.Owned = reader.ReadBool();
        reader.ExpectEnd();
        return header;
    case static_cast<std::uint8_t>(MessageKind::Despawn):
        header.Kind = MessageKind::Despawn;
        reader.ExpectEnd();
        return header;
    default:
        throw PayloadError("unknown message kind " + std::to_string(kind));
    }
}

}  // namespace runtime::net
