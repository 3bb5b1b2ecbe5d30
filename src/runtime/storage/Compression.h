#pragma once
// Whole-buffer zstd compression for the game's own files. Decompression trusts nothing in the
// input: sizes are checked against the caller's limit before anything is allocated, and a frame
// must carry its checksum, so that damage anywhere in it is caught.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace runtime::storage {

/// A buffer that is not one complete zstd frame of the expected size.
class CompressionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One zstd frame holding `data`, with its content size and a checksum.
std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> data, int level = 6);
/// The content of exactly one zstd frame, with a checksum, that must hold exactly `expectedSize`
/// bytes; throws CompressionError otherwise.
std::vector<std::uint8_t> Decompress(std::span<const std::uint8_t> frame, std::size_t expectedSize);
/// The most bytes Compress makes of `size` bytes.
std::size_t CompressedBound(std::size_t size);

}  // namespace runtime::storage
