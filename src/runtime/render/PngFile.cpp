/*
 * Checks the buffer size, encodes the image in memory and only then passes the bytes to storage,
 * so a failed encode throws before the destination is touched.
 */
#include "runtime/render/PngFile.h"

#include "runtime/storage/AtomicFile.h"

#include <fmt/format.h>
#include <stb_image_write.h>

#include <stdexcept>
#include <vector>

namespace runtime::render {

void WritePng(const std::filesystem::path& file, int widthPx, int heightPx, std::span<const std::uint8_t> rgba) {
    if (rgba.size() != std::size_t(widthPx) * std::size_t(heightPx) * 4)
        throw std::invalid_argument("PNG pixels do not match the image size");
    // The input starts with the bottom row and PNG with the top one. This setting is global to stb
    // and stays on afterwards.
    stbi_flip_vertically_on_write(1);
    std::vector<std::uint8_t> png;
    const auto append = [](void* context, void* data, int size) {
        auto& out = *static_cast<std::vector<std::uint8_t>*>(context);
        out.insert(out.end(), static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
    };
    if (!stbi_write_png_to_func(append, &png, widthPx, heightPx, 4, rgba.data(), widthPx * 4))
        throw std::runtime_error(fmt::format("could not encode the image {}", file.string()));
    storage::WriteFile(file, png);
}

}  // namespace runtime::render
