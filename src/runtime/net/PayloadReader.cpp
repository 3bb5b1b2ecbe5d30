/*
 * Decodes a message front to back, with _position as the cursor. Fixed-size reads and string bytes
 * go through Take, which checks the length before moving, so a truncated value throws PayloadError
 * instead of reading past the end.
 */
#include "runtime/net/PayloadReader.h"

#include "runtime/net/PayloadError.h"

#include <bit>
#include <limits>

namespace runtime::net {

// Comparing with what is left, not adding to the position, cannot wrap for a huge count.
void PayloadReader::Require(std::size_t byteCount, const char* what) const {
    if (byteCount > Remaining())
        throw PayloadError(std::string("truncated ") + what + ": needs " + std::to_string(byteCount) +
                           " bytes, " + std::to_string(Remaining()) + " left");
}

const std::uint8_t* PayloadReader::Take(std::size_t byteCount, const char* what) {
    Require(byteCount, what);
    const std::uint8_t* at = _bytes.data() + _position;
    _position += byteCount;
    return at;
}

void PayloadReader::ExpectEnd() const {
    if (Remaining() != 0) throw PayloadError(std::to_string(Remaining()) + " trailing bytes after the payload");
}

std::uint8_t PayloadReader::ReadByte() { return *Take(1, "byte"); }

std::uint64_t PayloadReader::ReadLittleEndian(int byteCount) {
    const std::uint8_t* bytes = Take(static_cast<std::size_t>(byteCount), "fixed-width value");
    std::uint64_t value = 0;
    for (int i = 0; i < byteCount; ++i) value |= std::uint64_t{bytes[i]} << (8 * i);
    return value;
}

// Returns a view into the message, not a copy, so it is valid only as long as those bytes are.
std::span<const std::uint8_t> PayloadReader::ReadRest() {
    const auto rest = _bytes.subspan(_position);
    _position = _bytes.size();
    return rest;
}

bool PayloadReader::ReadBool() {
    const std::uint8_t b = ReadByte();
    if (b > 1) throw PayloadError("bool byte " + std::to_string(b) + " is neither 0 nor 1");
    return b == 1;
}

float PayloadReader::ReadFloat() { return Load<float>(Take(4, "float")); }

// The first byte selects the size: up to 240 is the value itself, 241 to 248 add one byte (241, 0
// gives 240; 248, 255 gives 2287), and 249 adds two, starting at 2288.
std::uint64_t PayloadReader::ReadPackedUInt() {
    const std::uint8_t first = ReadByte();
    if (first <= 240) return first;
    if (first <= 248) return 240 + (std::uint64_t{first - 241u} << 8) + ReadByte();
    if (first == 249) {
        // Read in its own statement, since C++ does not fix the order of two reads within one sum.
        const std::uint64_t high = ReadByte();
        return 2288 + (high << 8) + ReadByte();
    }
    return ReadLittleEndian(first - 247);  // 250..255: 3..8 bytes
}

std::int32_t PayloadReader::ReadPackedInt() {
    const std::uint64_t u = ReadPackedUInt();
    if (u > std::numeric_limits<std::uint32_t>::max())
        throw PayloadError("packed value " + std::to_string(u) + " does not fit 32 bits");
    const auto u32 = static_cast<std::uint32_t>(u);
    // Undoes zigzag coding, where the lowest bit holds the sign: 0, 1, 2, 3 become 0, -1, 1, -2.
    return static_cast<std::int32_t>((u32 >> 1) ^ (0u - (u32 & 1u)));
}

Vector3 PayloadReader::ReadVector3() { return Load<Vector3>(Take(12, "3-vector")); }

Quaternion PayloadReader::ReadQuaternion() { return Load<Quaternion>(Take(16, "quaternion")); }

std::optional<std::string> PayloadReader::ReadString() {
    // The field holds length plus one: 0 is no string, 1 an empty one, 6 five bytes.
    const std::uint16_t field = ReadUInt16();
    if (field == 0) return std::nullopt;
    const std::size_t length = field - 1u;
    if (length > 32767) throw PayloadError("string length " + std::to_string(length) + " exceeds 32767");
    const auto* text = reinterpret_cast<const char*>(Take(length, "string"));
    return std::string(text, length);
}

std::int32_t PayloadReader::ReadArrayCount(std::size_t minElementBytes) {
    const std::int32_t count = ReadPackedInt();
    if (count == -1) return -1;
    if (count < 0) throw PayloadError("array count " + std::to_string(count) + " is negative");
    // Bounds the count before a caller sizes anything by it; dividing avoids an overflowing
    // product. With 10 bytes left and 4-byte elements, 2 passes and 3 throws. minElementBytes must
    // not be 0.
    if (static_cast<std::size_t>(count) > Remaining() / minElementBytes)
        throw PayloadError("array count " + std::to_string(count) + " exceeds the " + std::to_string(Remaining()) +
                           " bytes left");
    return count;
}

}  // namespace runtime::net
