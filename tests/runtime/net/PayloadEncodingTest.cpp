/*
 * Pins the byte format shared by PayloadWriter and PayloadReader from three sides: fixed byte
 * sequences for the writer, round trips through both, and malformed input that the reader must
 * refuse with PayloadError. A payload carries no type tags or field names, so a reader has to ask
 * for the same types in the same order as they were written. Absent strings and arrays must stay
 * distinct from empty ones throughout. The last test covers WriterPool, which hands a returned
 * writer out again with its contents gone.
 */
#include "runtime/net/PayloadError.h"
#include "runtime/net/PayloadReader.h"
#include "runtime/net/PayloadWriter.h"
#include "runtime/net/WriterPool.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace runtime;
using namespace runtime::net;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs one write against a fresh writer and copies the bytes into a vector, because the writer
// ends with this function.
Bytes Written(const std::function<void(PayloadWriter&)>& write) {
    PayloadWriter writer;
    write(writer);
    return {writer.Bytes().begin(), writer.Bytes().end()};
}

// The name is streamed into the assertion, since a failure inside the loop would otherwise not
// tell which row it came from.
struct EncodingCase {
    const char* name;
    std::function<void(PayloadWriter&)> write;
    Bytes expected;
};

// Strings start with their length plus one in two bytes, low byte first, which leaves 0 for an
// absent string: "Punch" has 5 bytes and starts with 6. Arrays start with a packed signed count
// where -1 means absent, so 0x01 is an absent array and 0x06 announces three elements. The
// Quaternion constructor takes w first, but the bytes hold x, y, z, w.
TEST(PayloadEncoding, WritesEveryTypeBitForBit) {
    // Packed unsigned values up to 240 take one byte. Up to 2287, the amount above 240 is split
    // over a first byte counting from 0xF1 and a low byte: 2287 leaves 2047, or 0x7FF, hence 0xF8
    // 0xFF. Up to 67823, 0xF9 leads the value minus 2288 in two bytes. Beyond that the first byte
    // sets the width and the raw value follows, low byte first: 67824 is 0x0108F0, hence 0xFA 0xF0
    // 0x08 0x01. Signed values are folded first, n >= 0 to 2n and n < 0 to -2n - 1, so -121
    // becomes 241.
    const std::vector<EncodingCase> cases = {
        {"packed u 0", [](auto& w) { w.WritePackedUInt(0); }, {0x00}},
        {"packed u 240", [](auto& w) { w.WritePackedUInt(240); }, {0xF0}},
        {"packed u 241", [](auto& w) { w.WritePackedUInt(241); }, {0xF1, 0x01}},
        {"packed u 2287", [](auto& w) { w.WritePackedUInt(2287); }, {0xF8, 0xFF}},
        {"packed u 2288", [](auto& w) { w.WritePackedUInt(2288); }, {0xF9, 0x00, 0x00}},
        {"packed u 67823", [](auto& w) { w.WritePackedUInt(67823); }, {0xF9, 0xFF, 0xFF}},
        {"packed u 67824", [](auto& w) { w.WritePackedUInt(67824); }, {0xFA, 0xF0, 0x08, 0x01}},
        {"packed u 16777215", [](auto& w) { w.WritePackedUInt(16777215); }, {0xFA, 0xFF, 0xFF, 0xFF}},
        {"packed u 16777216", [](auto& w) { w.WritePackedUInt(16777216); }, {0xFB, 0x00, 0x00, 0x00, 0x01}},
        {"int 0", [](auto& w) { w.WritePackedInt(0); }, {0x00}},
        {"int -1", [](auto& w) { w.WritePackedInt(-1); }, {0x01}},
        {"int 1", [](auto& w) { w.WritePackedInt(1); }, {0x02}},
        {"int 120 (u 240)", [](auto& w) { w.WritePackedInt(120); }, {0xF0}},
        {"int -121 (u 241)", [](auto& w) { w.WritePackedInt(-121); }, {0xF1, 0x01}},
        {"int 1144 (u 2288)", [](auto& w) { w.WritePackedInt(1144); }, {0xF9, 0x00, 0x00}},
        {"int max", [](auto& w) { w.WritePackedInt(2147483647); }, {0xFB, 0xFE, 0xFF, 0xFF, 0xFF}},
        {"int min", [](auto& w) { w.WritePackedInt(-2147483647 - 1); }, {0xFB, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"bool true", [](auto& w) { w.WriteBool(true); }, {0x01}},
        {"bool false", [](auto& w) { w.WriteBool(false); }, {0x00}},
        {"float 1", [](auto& w) { w.WriteFloat(1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
        {"float -2.5", [](auto& w) { w.WriteFloat(-2.5f); }, {0x00, 0x00, 0x20, 0xC0}},
        {"vector3", [](auto& w) { w.WriteVector3({1, -2.5f, 0}); },
         {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x20, 0xC0, 0x00, 0x00, 0x00, 0x00}},
        {"quaternion x y z w", [](auto& w) { w.WriteQuaternion(Quaternion(1, 0, -2.5f, 0)); },
         {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F}},
        {"absent string", [](auto& w) { w.WriteAbsentString(); }, {0x00, 0x00}},
        {"empty string", [](auto& w) { w.WriteString(""); }, {0x01, 0x00}},
        {"string", [](auto& w) { w.WriteString("Punch"); }, {0x06, 0x00, 'P', 'u', 'n', 'c', 'h'}},
        {"absent array", [](auto& w) { w.WriteAbsentArray(); }, {0x01}},
        {"empty array", [](auto& w) { w.WriteArray(std::vector<float>{}); }, {0x00}},
        {"float array", [](auto& w) { w.WriteArray(std::vector<float>{1.0f}); }, {0x02, 0x00, 0x00, 0x80, 0x3F}},
        {"bool array", [](auto& w) { w.WriteArray(std::vector<bool>{true, false, true}); }, {0x06, 1, 0, 1}},
        {"int array", [](auto& w) { w.WriteArray(std::vector<std::int32_t>{-1, 120}); }, {0x04, 0x01, 0xF0}},
        {"string array with an absent element",
         [](auto& w) { w.WriteArray(std::vector<std::optional<std::string>>{"a", std::nullopt}); },
         {0x04, 0x02, 0x00, 'a', 0x00, 0x00}},
    };
    for (const auto& c : cases) EXPECT_EQ(Written(c.write), c.expected) << c.name;
}

TEST(PayloadEncoding, StringLengthLimitIs32767Bytes) {
    const std::string longest(PayloadWriter::MaxStringBytes, 'x');
    const Bytes bytes = Written([&](auto& w) { w.WriteString(longest); });
    ASSERT_EQ(bytes.size(), 2 + longest.size());
    // The length field holds 32767 + 1 = 0x8000, low byte first.
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[1], 0x80);
    PayloadReader reader(bytes);
    EXPECT_EQ(reader.ReadString(), longest);

    PayloadWriter writer;
    EXPECT_THROW(writer.WriteString(std::string(32768, 'x')), PayloadError);
    // A length field one past the limit is refused even when the bytes are there.
    Bytes tooLong = {0x01, 0x80};
    // The field reads 0x8001, which announces 32768 bytes.
    tooLong.resize(2 + 32768, 'x');
    PayloadReader refusing(tooLong);
    EXPECT_THROW(refusing.ReadString(), PayloadError);
}

TEST(PayloadEncoding, PackedValuesRoundTripAcrossEveryForm) {
    // Values sit on both sides of each change in width; the last two no longer fit in 32 bits.
    const std::vector<std::uint64_t> unsignedValues = {0, 240, 241, 2287, 2288, 67823, 67824, 16777215, 16777216,
                                                       0xFFFFFFFFull, 0x100000000ull, 0xFFFFFFFFFFFFFFFFull};
    // The same edges after folding: 120 becomes 240, -121 becomes 241, 1144 becomes 2288, -33912
    // becomes 67823 and -8388608 becomes 16777215.
    const std::vector<std::int32_t> signedValues = {0, 1, -1, 120, -120, -121, 1143, 1144, -33912, 8388607,
                                                    -8388608, 2147483647, -2147483647 - 1};
    PayloadWriter writer;
    for (auto u : unsignedValues) writer.WritePackedUInt(u);
    for (auto n : signedValues) writer.WritePackedInt(n);
    PayloadReader reader(writer.Bytes());
    for (auto u : unsignedValues) EXPECT_EQ(reader.ReadPackedUInt(), u);
    for (auto n : signedValues) EXPECT_EQ(reader.ReadPackedInt(), n);
    // Throws if bytes remain, which would mean that some value was read in a shorter form than it
    // was written.
    reader.ExpectEnd();
}

TEST(PayloadEncoding, MixedPayloadRoundTrips) {
    const std::vector<Vector3> positions = {{1, 2, 3}, {-4, 5.5f, 0}};
    const std::vector<Quaternion> rotations = {Quaternion(0.5f, 0.5f, -0.5f, 0.5f)};
    PayloadWriter writer;
    writer.WriteFloat(73.25f);
    writer.WriteArray(positions);
    writer.WriteArray(rotations);
    // An empty optional is written as an absent array, the empty vector after it as a count of 0.
    // They must come back as nullopt and as an empty vector.
    writer.WriteArray(std::optional<std::vector<float>>{});
    writer.WriteArray(std::vector<bool>{});
    writer.WriteString("Hit");
    writer.WriteAbsentString();
    writer.WritePackedInt(-2);

    PayloadReader reader(writer.Bytes());
    EXPECT_EQ(reader.ReadFloat(), 73.25f);
    EXPECT_EQ(reader.ReadArray<Vector3>(), positions);
    EXPECT_EQ(reader.ReadArray<Quaternion>(), rotations);
    EXPECT_EQ(reader.ReadArray<float>(), std::nullopt);
    EXPECT_EQ(reader.ReadArray<bool>(), std::vector<bool>{});
    EXPECT_EQ(reader.ReadString(), "Hit");
    EXPECT_EQ(reader.ReadString(), std::nullopt);
    EXPECT_EQ(reader.ReadPackedInt(), -2);
    EXPECT_NO_THROW(reader.ExpectEnd());
}

struct RejectCase {
    const char* name;
    Bytes bytes;
    std::function<void(PayloadReader&)> read;
};

TEST(PayloadEncoding, ReaderRefusesMalformedInput) {
    // Each row breaks one rule. A count byte of 0x04 means two floats, but only 4 of the 8 bytes
    // follow; 0x03 unfolds to a count of -2; 0xFB 0xFE 0xFF 0xFF 0x7F unfolds to 1073741823
    // elements with no bytes behind them.
    const std::vector<RejectCase> cases = {
        {"truncated float", {0x00, 0x00, 0x80}, [](auto& r) { r.ReadFloat(); }},
        {"truncated vector", {0, 0, 0, 0, 0, 0, 0, 0}, [](auto& r) { r.ReadVector3(); }},
        {"truncated packed int", {0xF9, 0x00}, [](auto& r) { r.ReadPackedInt(); }},
        {"packed int beyond 32 bits", {0xFC, 0, 0, 0, 0, 1}, [](auto& r) { r.ReadPackedInt(); }},
        {"bool neither 0 nor 1", {0x02}, [](auto& r) { r.ReadBool(); }},
        {"string longer than the bytes left", {0x06, 0x00, 'a'}, [](auto& r) { r.ReadString(); }},
        {"string length field beyond 32767", {0xFF, 0xFF}, [](auto& r) { r.ReadString(); }},
        {"array count beyond the bytes left",
         {0x04, 0x00, 0x00, 0x80, 0x3F},
         [](PayloadReader& r) { r.ReadArray<float>(); }},
        {"huge array count", {0xFB, 0xFE, 0xFF, 0xFF, 0x7F}, [](PayloadReader& r) { r.ReadArray<bool>(); }},
        {"negative count other than -1", {0x03}, [](PayloadReader& r) { r.ReadArray<bool>(); }},
        {"array element truncated", {0x02, 0xF9}, [](PayloadReader& r) { r.ReadArray<std::int32_t>(); }},
        {"trailing bytes",
         {0x01, 0x00},
         [](auto& r) {
             // The bool uses up 0x01 and is valid by itself, so the refusal has to come from
             // ExpectEnd finding 0x00 left over.
             r.ReadBool();
             r.ExpectEnd();
         }},
        {"empty input", {}, [](auto& r) { r.ReadByte(); }},
    };
    for (const auto& c : cases) {
        // A fresh reader for each row keeps one failed read from affecting the next. Any exception
        // type other than PayloadError fails the row.
        PayloadReader reader(c.bytes);
        EXPECT_THROW(c.read(reader), PayloadError) << c.name;
    }
}

TEST(PayloadEncoding, StateUpdateSizeMatchesTheBudget) {
    // Health, then four per-part arrays for 16 parts: 4 + 4 count bytes + 33 bytes a part.
    constexpr int parts = 16;
    // A part costs 12 + 16 + 4 + 1 = 33 bytes. The count 16 folds to 32 and fits in one byte, as
    // counts up to 120 do, so the total is 536.
    PayloadWriter writer;
    writer.WriteFloat(100);
    writer.WriteArray(std::vector<Vector3>(parts));
    writer.WriteArray(std::vector<Quaternion>(parts));
    writer.WriteArray(std::vector<float>(parts));
    writer.WriteArray(std::vector<bool>(parts));
    EXPECT_EQ(writer.Size(), 4u + 4u + 33u * parts);
}

TEST(WriterPool, ReusesReturnedWriters) {
    WriterPool pool;
    const PayloadWriter* first = nullptr;
    {
        // The end of this block returns the writer to the pool, which the idle count below relies
        // on.
        PooledWriter writer = pool.Get();
        writer->WriteString("leftover");
        // Kept only to compare addresses later, not to reach the writer after its return.
        first = &*writer;
    }
    EXPECT_EQ(pool.Idle(), 1u);
    PooledWriter again = pool.Get();
    EXPECT_EQ(&*again, first);
    EXPECT_EQ(again->Size(), 0u);
    // `again` still holds the first writer, so the pool has to supply a different one.
    PooledWriter second = pool.Get();
    EXPECT_NE(&*second, first);
}

}  // namespace
