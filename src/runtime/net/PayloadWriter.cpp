/*
 * Encodes typed values as bytes appended to one growing buffer. Signed ints go through the zig-zag
 * step into the packed form, and strings put their length first. The bytes carry no type tags, so
 * a reader must ask for the same types in the same order.
 */
#include "runtime/net/PayloadWriter.h"

#include "runtime/net/PayloadError.h"


namespace runtime::net {

void PayloadWriter::WriteBool(bool value) { _bytes.push_back(value ? 1 : 0); }

// The pointer holds only until the next append, because growing may move the buffer.
std::uint8_t* PayloadWriter::Grow(std::size_t byteCount) {
    const std::size_t at = _bytes.size();
    _bytes.resize(at + byteCount);
    return _bytes.data() + at;
}

void PayloadWriter::WriteFloat(float value) { Store(Grow(4), value); }

void PayloadWriter::WritePackedInt(std::int32_t value) {
    // Small negatives stay short this way: 0, -1, 1, -2 become 0, 1, 2, 3, so the -1 of an absent
    // array takes one byte.
    const auto u = (static_cast<std::uint32_t>(value) << 1) ^ static_cast<std::uint32_t>(value >> 31);
    WritePackedUInt(u);
}

void PayloadWriter::WritePackedUInt(std::uint64_t u) {
    if (u <= 240) {
        WriteByte(static_cast<std::uint8_t>(u));
    } else if (u <= 2287) {
        // First bytes 241 to 248 also carry the high part: 500 leaves 260, sent as 242, 4.
        WriteByte(static_cast<std::uint8_t>(241 + ((u - 240) >> 8)));
        WriteByte(static_cast<std::uint8_t>((u - 240) & 255));
    } else if (u <= 67823) {
        WriteByte(249);
        WriteByte(static_cast<std::uint8_t>((u - 2288) >> 8));
        WriteByte(static_cast<std::uint8_t>((u - 2288) & 255));
    } else {
        // 250 carries 3 bytes, 251 four, ... 255 eight.
        int byteCount = 3;
        while (byteCount < 8 && (u >> (8 * byteCount)) != 0) ++byteCount;
        WriteByte(static_cast<std::uint8_t>(247 + byteCount));
        // Low byte first, unlike the two shorter forms: 70000 goes out as 250, 112, 17, 1.
        WriteLittleEndian(u, byteCount);
    }
}

void PayloadWriter::WriteVector3(Vector3 value) { Store(Grow(12), value); }

void PayloadWriter::WriteQuaternion(Quaternion value) { Store(Grow(16), value); }

void PayloadWriter::WriteString(std::string_view value) {
    if (value.size() > MaxStringBytes)
        throw PayloadError("string of " + std::to_string(value.size()) + " bytes is too long to send");
    // Length plus one keeps 0 free for an absent string: an empty one writes 1, and the longest
    // 32768, which still fits 16 bits.
    WriteUInt16(static_cast<std::uint16_t>(value.size() + 1));
    WriteBytes({reinterpret_cast<const std::uint8_t*>(value.data()), value.size()});
}

void PayloadWriter::WriteAbsentString() { WriteUInt16(0); }

void PayloadWriter::WriteOptionalString(const std::optional<std::string>& value) {
    if (value) WriteString(*value);
    else WriteAbsentString();
}

void PayloadWriter::WriteAbsentArray() { WritePackedInt(-1); }

void PayloadWriter::WriteBytes(std::span<const std::uint8_t> bytes) {
    _bytes.insert(_bytes.end(), bytes.begin(), bytes.end());
}

void PayloadWriter::WriteLittleEndian(std::uint64_t value, int byteCount) {
    // One append per value rather than one per byte.
    std::uint8_t bytes[8];
    for (int i = 0; i < byteCount; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    _bytes.insert(_bytes.end(), bytes, bytes + byteCount);
}

}  // namespace runtime::net
