#pragma once
// Reads call arguments in the wire encoding written by PayloadWriter. It trusts nothing: a
// truncated value, a string length or array count larger than the bytes left, a negative count
// other than -1 (absent) or an out-of-range packed int throws PayloadError, and ExpectEnd()
// refuses trailing bytes. No read allocates more than a small multiple of the bytes left.
#include "runtime/core/Math.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace runtime::net {

class PayloadReader {
public:
    explicit PayloadReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    std::size_t Remaining() const { return _bytes.size() - _position; }
    /// Throws PayloadError unless every byte has been read.
    void ExpectEnd() const;

    bool ReadBool();
    float ReadFloat();
    std::int32_t ReadPackedInt();
    std::uint64_t ReadPackedUInt();
    Vector3 ReadVector3();
    Quaternion ReadQuaternion();
    /// Empty optional for an absent string.
    std::optional<std::string> ReadString();

    /// Element types: bool, float, int32_t, Vector3, Quaternion, std::optional<std::string>.
    template <class T> std::optional<std::vector<T>> ReadArray();
    /// Any argument type: the element types, enumerations (packed int, not range-checked: give
    /// them a fixed 32-bit underlying type), std::string (absent reads as empty), std::vector<E>
    /// (absent reads as empty), std::optional<std::vector<E>>.
    template <class T> T Read();
    /// Reads into `out`, reusing its storage; false (and `out` emptied) for an absent array.
    template <class T> bool ReadArrayInto(std::vector<T>& out);

    std::uint8_t ReadByte();
    std::uint16_t ReadUInt16() { return static_cast<std::uint16_t>(ReadLittleEndian(2)); }
    std::uint32_t ReadUInt32() { return static_cast<std::uint32_t>(ReadLittleEndian(4)); }
    std::uint64_t ReadUInt64() { return ReadLittleEndian(8); }
    /// The unread bytes, consumed.
    std::span<const std::uint8_t> ReadRest();

private:
    std::uint64_t ReadLittleEndian(int byteCount);
    void Require(std::size_t byteCount, const char* what) const;
    /// The next `byteCount` bytes, consumed; throws PayloadError when fewer are left.
    const std::uint8_t* Take(std::size_t byteCount, const char* what);
    /// Decodes a float, 3-vector or quaternion from bytes known to be there.
    template <class T> static T Load(const std::uint8_t* bytes);
    template <class T> static constexpr bool IsFloats();
    /// The count of an array whose elements take at least `minElementBytes` each; -1 if absent.
    std::int32_t ReadArrayCount(std::size_t minElementBytes);
    template <class T> static constexpr std::size_t MinWireBytes();

    std::span<const std::uint8_t> _bytes;
    std::size_t _position = 0;
};

template <class T> constexpr std::size_t PayloadReader::MinWireBytes() {
    if constexpr (std::is_same_v<T, float>) return 4;
    else if constexpr (std::is_same_v<T, Vector3>) return 12;
    else if constexpr (std::is_same_v<T, Quaternion>) return 16;
    else if constexpr (std::is_same_v<T, std::optional<std::string>>) return 2;
    else return 1;
}

template <class T> struct IsVector : std::false_type {};
template <class E> struct IsVector<std::vector<E>> : std::true_type {};
template <class T> struct IsOptionalVector : std::false_type {};
template <class E> struct IsOptionalVector<std::optional<std::vector<E>>> : std::true_type {};

template <class T> T PayloadReader::Read() {
    if constexpr (std::is_same_v<T, bool>) return ReadBool();
    else if constexpr (std::is_enum_v<T>) return static_cast<T>(ReadPackedInt());
    else if constexpr (std::is_same_v<T, std::string>) return ReadString().value_or(std::string());
    else if constexpr (IsVector<T>::value) return ReadArray<typename T::value_type>().value_or(T{});
    else if constexpr (IsOptionalVector<T>::value) return ReadArray<typename T::value_type::value_type>();
    else if constexpr (std::is_same_v<T, float>) return ReadFloat();
    else if constexpr (std::is_same_v<T, std::int32_t>) return ReadPackedInt();
    else if constexpr (std::is_same_v<T, Vector3>) return ReadVector3();
    else if constexpr (std::is_same_v<T, Quaternion>) return ReadQuaternion();
    else {
        static_assert(std::is_same_v<T, std::optional<std::string>>, "no wire encoding for this type");
        return ReadString();
    }
}

template <class T> constexpr bool PayloadReader::IsFloats() {
    return std::is_same_v<T, float> || std::is_same_v<T, Vector3> || std::is_same_v<T, Quaternion>;
}

template <class T> T PayloadReader::Load(const std::uint8_t* bytes) {
    if constexpr (std::is_same_v<T, float>) {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= std::uint32_t{bytes[i]} << (8 * i);
        return std::bit_cast<float>(bits);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return {Load<float>(bytes), Load<float>(bytes + 4), Load<float>(bytes + 8)};
    } else {
        // Wire order x, y, z, w; the constructor takes w first.
        return Quaternion(Load<float>(bytes + 12), Load<float>(bytes), Load<float>(bytes + 4), Load<float>(bytes + 8));
    }
}

template <class T> bool PayloadReader::ReadArrayInto(std::vector<T>& out) {
    out.clear();
    const std::int32_t count = ReadArrayCount(MinWireBytes<T>());
    if (count < 0) return false;
    out.resize(static_cast<std::size_t>(count));
    if constexpr (IsFloats<T>()) {
        // Fixed-size elements: the count check above already proved the bytes are there.
        const std::uint8_t* bytes = Take(out.size() * MinWireBytes<T>(), "array");
        for (T& value : out) value = Load<T>(bytes), bytes += MinWireBytes<T>();
    } else {
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = Read<T>();
    }
    return true;
}

template <class T> std::optional<std::vector<T>> PayloadReader::ReadArray() {
    std::vector<T> values;
    if (!ReadArrayInto(values)) return std::nullopt;
    return values;
}

}  // namespace runtime::net
