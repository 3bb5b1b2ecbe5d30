#pragma once
// Writes RGBA8 pixels (bottom row first, as GL reads them) to a PNG file.
#include <cstdint>
#include <filesystem>
#include <span>

namespace runtime::render {

/// Throws std::runtime_error naming the file when it cannot be written.
void WritePng(const std::filesystem::path& file, int widthPx, int heightPx, std::span<const std::uint8_t> rgba);

}  // namespace runtime::render
