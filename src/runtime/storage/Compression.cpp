/*
 * Packs a buffer into one checksummed zstd frame and unpacks such a frame again. Decompress
 * examines the header and the frame's length before it allocates the output, then lets zstd verify
 * the content while decoding.
 */
#include "runtime/storage/Compression.h"

#include <fmt/format.h>
#include <zstd.h>

#include <memory>

namespace runtime::storage {

// The output starts at zstd's worst-case size, so compression cannot run out of room, and is cut
// to the bytes really written.
std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> data, int level) {
    std::vector<std::uint8_t> out(ZSTD_compressBound(data.size()));
    const std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> context(ZSTD_createCCtx(), &ZSTD_freeCCtx);
    if (!context) throw CompressionError("no memory for compression");
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, level);
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, 1);  // a flipped bit fails on reading
    const std::size_t written = ZSTD_compress2(context.get(), out.data(), out.size(), data.data(), data.size());
    if (ZSTD_isError(written)) throw CompressionError(fmt::format("compression failed: {}", ZSTD_getErrorName(written)));
    out.resize(written);
    return out;
}

std::size_t CompressedBound(std::size_t size) { return ZSTD_compressBound(size); }

namespace {

// The frame header's descriptor byte follows the 4-byte magic; bit 2 says a checksum ends the frame.
constexpr std::size_t DescriptorByte = 4;
constexpr std::uint8_t ChecksumFlag = 1u << 2;

}  // namespace

// The order of the checks matters: the first rejects input too short for a frame header, which
// makes the descriptor byte readable for the second.
std::vector<std::uint8_t> Decompress(std::span<const std::uint8_t> frame, std::size_t expectedSize) {
    const unsigned long long declared = ZSTD_getFrameContentSize(frame.data(), frame.size());
    if (declared == ZSTD_CONTENTSIZE_ERROR) throw CompressionError("not a zstd frame");
    if (!(frame[DescriptorByte] & ChecksumFlag)) throw CompressionError("zstd frame without a checksum");
    // This is the length of the first frame alone: a 100-byte frame followed by 20 more bytes
    // gives 100, not 120. For a truncated frame it is an error code, which does not match either.
    if (ZSTD_findFrameCompressedSize(frame.data(), frame.size()) != frame.size())
        throw CompressionError("not exactly one zstd frame");
    if (declared == ZSTD_CONTENTSIZE_UNKNOWN) throw CompressionError("zstd frame without a content size");
    if (declared != expectedSize)
        throw CompressionError(fmt::format("zstd frame holds {} bytes, {} expected", declared, expectedSize));
    // The caller's size, already equal to the declared one, sets the allocation; a header that
    // claims more has been refused by now.
    std::vector<std::uint8_t> out(expectedSize);
    const std::size_t read = ZSTD_decompress(out.data(), out.size(), frame.data(), frame.size());
    if (ZSTD_isError(read)) throw CompressionError(fmt::format("zstd: {}", ZSTD_getErrorName(read)));
    if (read != expectedSize) throw CompressionError(fmt::format("zstd frame gave {} bytes, {} expected", read, expectedSize));
    return out;
}

}  // namespace runtime::storage
