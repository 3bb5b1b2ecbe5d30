#pragma once
// Writes call arguments in the wire encoding: bools as one byte, floats as little-endian
// IEEE-754, ints zig-zag mapped and variable-length packed, strings with a 16-bit length,
// arrays with a packed count (-1 for an absent array). Clear() keeps the buffer, so a pooled
// writer does not allocate once it has grown to the largest message.
#include "runtime/core/Math.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace runtime::net {

class PayloadWriter {
public:
    /// Longest string the encoding carries, in UTF-8 bytes.
    static constexpr std::size_t MaxStringBytes = 32767;

    void Clear() { _bytes.clear(); }
    std::span<const std::uint8_t> Bytes() const { return _bytes; }
    std::size_t Size() const { return _bytes.size(); }

    void WriteBool(bool value);
    void WriteFloat(float value);
    /// Signed 32-bit int (also enumerations), zig-zag mapped then packed.
    void WritePackedInt(std::int32_t value);
    /// The variable-length unsigned form (forms up to 8 bytes for 64-bit values).
    void WritePackedUInt(std::uint64_t value);
    void WriteVector3(Vector3 value);
    void WriteQuaternion(Quaternion value);
    /// Throws PayloadError for more than MaxStringBytes bytes.
    void WriteString(std::string_view value);
    void WriteAbsentString();
    void WriteOptionalString(const std::optional<std::string>& value);
    void WriteAbsentArray();

    /// Count, then each element (bool, float, int32, Vector3, Quaternion, string types).
    template <std::ranges::sized_range R> void WriteArray(const R& values);
    template <std::ranges::sized_range R> void WriteArray(const std::optional<R>& values);
    /// Any argument type: the element types, enumerations (packed int) and arrays.
    template <class T> void Write(const T& value);

    // Fixed-width little-endian fields, for the layer's own framing.
    void WriteByte(std::uint8_t value) { _bytes.push_back(value); }
    void WriteUInt16(std::uint16_t value) { WriteLittleEndian(value, 2); }
    void WriteUInt32(std::uint32_t value) { WriteLittleEndian(value, 4); }
    void WriteUInt64(std::uint64_t value) { WriteLittleEndian(value, 8); }
    void WriteBytes(std::span<const std::uint8_t> bytes);

private:
    void WriteLittleEndian(std::uint64_t value, int byteCount);
    /// Appends `byteCount` bytes and returns where they start.
    std::uint8_t* Grow(std::size_t byteCount);
    static std::uint8_t* Store(std::uint8_t* out, float value);
    static std::uint8_t* Store(std::uint8_t* out, Vector3 value);
    static std::uint8_t* Store(std::uint8_t* out, Quaternion value);
    template <class T> static constexpr std::size_t FloatCount();

    std::vector<std::uint8_t> _bytes;
};

template <class T> void PayloadWriter::Write(const T& value) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, bool>) WriteBool(value);
    else if constexpr (std::is_enum_v<V>) WritePackedInt(static_cast<std::int32_t>(value));
    else if constexpr (std::is_same_v<V, float>) WriteFloat(value);
    else if constexpr (std::is_same_v<V, std::int32_t>) WritePackedInt(value);
    else if constexpr (std::is_same_v<V, Vector3>) WriteVector3(value);
    else if constexpr (std::is_same_v<V, Quaternion>) WriteQuaternion(value);
    else if constexpr (std::is_same_v<V, std::optional<std::string>>) WriteOptionalString(value);
    else if constexpr (std::is_convertible_v<const V&, std::string_view>) WriteString(std::string_view(value));
    else WriteArray(value);
}

inline std::uint8_t* PayloadWriter::Store(std::uint8_t* out, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) *out++ = static_cast<std::uint8_t>(bits >> (8 * i));
    return out;
}

inline std::uint8_t* PayloadWriter::Store(std::uint8_t* out, Vector3 value) {
    return Store(Store(Store(out, value.x), value.y), value.z);
}

inline std::uint8_t* PayloadWriter::Store(std::uint8_t* out, Quaternion value) {
    return Store(Store(Store(Store(out, value.x), value.y), value.z), value.w);
}

template <class T> constexpr std::size_t PayloadWriter::FloatCount() {
    if constexpr (std::is_same_v<T, float>) return 1;
    else if constexpr (std::is_same_v<T, Vector3>) return 3;
    else if constexpr (std::is_same_v<T, Quaternion>) return 4;
    else return 0;
}

template <std::ranges::sized_range R> void PayloadWriter::WriteArray(const R& values) {
    const std::size_t count = std::ranges::size(values);
    WritePackedInt(static_cast<std::int32_t>(count));
    using Element = std::ranges::range_value_t<R>;
    if constexpr (FloatCount<Element>() > 0) {
        // Fixed-size elements: grow once, then store (the state update's hot path).
        std::uint8_t* out = Grow(count * 4 * FloatCount<Element>());
        for (const Element& value : values) out = Store(out, value);
    } else {
        for (auto&& value : values) Write<Element>(value);
    }
}

template <std::ranges::sized_range R> void PayloadWriter::WriteArray(const std::optional<R>& values) {
    if (values) WriteArray(*values);
    else WriteAbsentArray();
}

}  // namespace runtime::net
