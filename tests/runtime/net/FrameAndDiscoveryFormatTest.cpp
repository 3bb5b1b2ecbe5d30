/*
 * Pins the byte layout of call frames and discovery datagrams, then hands the readers damaged
 * input. Each layout test writes through a PayloadWriter, compares the bytes with a literal and
 * reads them back, so writer and reader are held to the same format. The refusal tests run tables
 * of broken messages, and each entry has to end in a PayloadError.
 */
#include "runtime/net/CallRegistry.h"
#include "runtime/net/DiscoveryMessage.h"
#include "runtime/net/MessageFrame.h"
#include "runtime/net/PayloadError.h"

#include <gtest/gtest.h>

#include <functional>

using namespace runtime::net;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Of(const PayloadWriter& writer) { return {writer.Bytes().begin(), writer.Bytes().end()}; }

TEST(MessageFrame, HeadersHaveTheDocumentedLayout) {
    PayloadWriter call;
    // Ids go out lowest byte first: 0x01020304 becomes 04 03 02 01. With magic, version and kind
    // in front, a call header takes 3 + 4 + 4 = 11 bytes.
    WriteCallHeader(call, MessageKind::Rpc, 0x01020304, 0xAABBCCDD);
    EXPECT_EQ(Of(call), (Bytes{0xB5, 1, 2, 0x04, 0x03, 0x02, 0x01, 0xDD, 0xCC, 0xBB, 0xAA}));
    PayloadWriter spawn;
    WriteSpawn(spawn, 7, true);
    EXPECT_EQ(Of(spawn), (Bytes{0xB5, 1, 3, 7, 0, 0, 0, 1}));
    PayloadWriter despawn;
    WriteDespawn(despawn, 7);
    EXPECT_EQ(Of(despawn), (Bytes{0xB5, 1, 4, 7, 0, 0, 0}));

    // An argument behind the header: ReadBool gets it only if ReadHeader leaves the reader exactly
    // at byte 11.
    call.WriteBool(true);
    PayloadReader reader(call.Bytes());
    const MessageHeader header = ReadHeader(reader);
    EXPECT_EQ(header.Kind, MessageKind::Rpc);
    EXPECT_EQ(header.Object, 0x01020304u);
    EXPECT_EQ(header.Call, 0xAABBCCDDu);
    EXPECT_TRUE(reader.ReadBool());
}

TEST(MessageFrame, RefusesForeignOrDamagedHeaders) {
    // Call headers may be followed by arguments, but spawn and despawn frames have a fixed size,
    // so one extra byte is refused there.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"bad magic", {0xB4, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"other version", {0xB5, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"unknown kind", {0xB5, 1, 9, 0, 0, 0, 0}},
        {"truncated call id", {0xB5, 1, 1, 0, 0, 0, 0, 0, 0}},
        {"spawn with trailing bytes", {0xB5, 1, 3, 7, 0, 0, 0, 1, 0}},
        {"despawn truncated", {0xB5, 1, 4, 7}},
    };
    for (const auto& [name, bytes] : cases) {
        PayloadReader reader(bytes);
        EXPECT_THROW(ReadHeader(reader), PayloadError) << name;
    }
}

TEST(CallRegistry, CallIdsAreAStableHashOfTypeAndName) {
    // The literal ties the hash down: ids travel in frames, so peers that hash differently could
    // not call each other.
    EXPECT_EQ(CallRegistry::IdOf("NetworkPlayer", "CmdUpdate"), 0xAD5AEDBBu);
    EXPECT_NE(CallRegistry::IdOf("NetworkPlayer", "RpcUpdate"), CallRegistry::IdOf("NetworkPlayer", "CmdUpdate"));
}

TEST(DiscoveryMessage, RequestAndAnswerHaveTheDocumentedLayout) {
    PayloadWriter request;
    WriteDiscoveryRequest(request);
    EXPECT_EQ(Of(request), (Bytes{'R', 'G', 'S', 'D', 1, 1}));
    EXPECT_TRUE(IsDiscoveryRequest(request.Bytes()));

    PayloadWriter answer;
    // -2 fills eight bytes in two's complement, and 7777 is 0x1E61, sent as 61 1E. The name's
    // length is stored plus one, so "ab" gives 3, 0, which leaves 0 to mean an absent name.
    WriteDiscoveryAnswer(answer, {.ServerId = -2, .GamePort = 7777, .HostName = "ab"});
    EXPECT_EQ(Of(answer), (Bytes{'R', 'G', 'S', 'D', 1, 2, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x61,
                                 0x1E, 3, 0, 'a', 'b'}));
    const DiscoveryAnswer read = ReadDiscoveryAnswer(answer.Bytes());
    EXPECT_EQ(read.ServerId, -2);
    EXPECT_EQ(read.GamePort, 7777);
    EXPECT_EQ(read.HostName, "ab");
}

TEST(DiscoveryMessage, HostNamesAreShownAsPlainText) {
    PayloadWriter answer;
    // Escape and newline each turn into one '?', so the length stays 107 until it is cut to
    // MaxHostNameBytes.
    WriteDiscoveryAnswer(answer, {.ServerId = 1, .GamePort = 1, .HostName = "a\x1b[2Jb\n" + std::string(100, 'x')});
    const DiscoveryAnswer read = ReadDiscoveryAnswer(answer.Bytes());
    EXPECT_EQ(read.HostName.size(), MaxHostNameBytes);
    EXPECT_EQ(read.HostName.substr(0, 7), "a?[2Jb?");
}

TEST(DiscoveryMessage, RefusesAnythingButAWellFormedAnswer) {
    PayloadWriter good;
    WriteDiscoveryAnswer(good, {.ServerId = 1, .GamePort = 7777, .HostName = "host"});
    const Bytes valid = Of(good);
    // Works on a fresh copy, so each case has a single defect.
    auto edited = [&](const std::function<void(Bytes&)>& edit) {
        Bytes bytes = valid;
        edit(bytes);
        return bytes;
    };
    // For the absent name, 16 bytes keep magic, version, kind, the 8-byte id and the 2-byte port;
    // the two zeros are then the length.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"request instead of answer", {'R', 'G', 'S', 'D', 1, 1}},
        {"other magic", edited([](Bytes& b) { b[0] = 'X'; })},
        {"other version", edited([](Bytes& b) { b[4] = 2; })},
        {"truncated", edited([](Bytes& b) { b.pop_back(); })},
        {"trailing byte", edited([](Bytes& b) { b.push_back(0); })},
        {"absent host name", edited([](Bytes& b) { b.resize(16); b.push_back(0); b.push_back(0); })},
        {"over-long datagram", edited([](Bytes& b) { b.resize(MaxDiscoveryDatagram + 1); })},
    };
    for (const auto& [name, bytes] : cases) EXPECT_THROW(ReadDiscoveryAnswer(bytes), PayloadError) << name;
    EXPECT_FALSE(IsDiscoveryRequest(valid));
    EXPECT_FALSE(IsDiscoveryRequest(Bytes{'R', 'G', 'S', 'D', 1, 1, 0}));
}

}  // namespace
