/*
 * Builds and parses the small datagrams of local-network discovery. Requests and answers share a
 * prefix, and the kind byte in it keeps one from being read as the other. Parsing reads fields in
 * the order they were written and reports a mismatch by throwing PayloadError, which the request
 * test turns into false.
 */
#include "runtime/net/DiscoveryMessage.h"

#include "runtime/net/PayloadError.h"
#include "runtime/net/PayloadReader.h"
#include "runtime/net/PayloadWriter.h"

namespace runtime::net {

namespace {

constexpr std::uint32_t Magic = 0x44534752;  // "RGSD" little-endian
constexpr std::uint8_t Version = 1;
constexpr std::uint8_t RequestKind = 1;
constexpr std::uint8_t AnswerKind = 2;

void WritePrefix(PayloadWriter& writer, std::uint8_t kind) {
    writer.WriteUInt32(Magic);
    writer.WriteByte(Version);
    writer.WriteByte(kind);
}

void ReadPrefix(PayloadReader& reader, std::uint8_t kind) {
    if (reader.ReadUInt32() != Magic) throw PayloadError("not a discovery datagram");
    if (reader.ReadByte() != Version) throw PayloadError("unknown discovery version");
    if (reader.ReadByte() != kind) throw PayloadError("unexpected discovery message kind");
}

std::string Displayable(std::string text) {
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would otherwise be
    // negative, count as below 0x20 and become '?'.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return text;
}

}  // namespace

void WriteDiscoveryRequest(PayloadWriter& writer) { WritePrefix(writer, RequestKind); }

// The largest answer is 6 prefix bytes, 8 for the id, 2 for the port, 2 for the string length and
// 64 for the name: 82, which fits in MaxDiscoveryDatagram.
void WriteDiscoveryAnswer(PayloadWriter& writer, const DiscoveryAnswer& answer) {
    WritePrefix(writer, AnswerKind);
    writer.WriteUInt64(static_cast<std::uint64_t>(answer.ServerId));
    writer.WriteUInt16(answer.GamePort);
    writer.WriteString(std::string_view(answer.HostName).substr(0, MaxHostNameBytes));
}

bool IsDiscoveryRequest(std::span<const std::uint8_t> bytes) {
    try {
        PayloadReader reader(bytes);
        ReadPrefix(reader, RequestKind);
        reader.ExpectEnd();
        return true;
    } catch (const PayloadError&) {
        return false;
    }
}

DiscoveryAnswer ReadDiscoveryAnswer(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > MaxDiscoveryDatagram) throw PayloadError("discovery answer too long");
    PayloadReader reader(bytes);
    ReadPrefix(reader, AnswerKind);
    DiscoveryAnswer answer;
    answer.ServerId = static_cast<std::int64_t>(reader.ReadUInt64());
    answer.GamePort = reader.ReadUInt16();
    const auto name = reader.ReadString();
    // ReadString can yield no string at all, which is refused just like one over the limit.
    if (!name || name->size() > MaxHostNameBytes) throw PayloadError("bad host name in discovery answer");
    answer.HostName = Displayable(*name);
    reader.ExpectEnd();
    return answer;
}

}  // namespace runtime::net
