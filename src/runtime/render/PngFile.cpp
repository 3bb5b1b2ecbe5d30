#include "runtime/render/PngFile.h"

#include <fmt/format.h>
#include <stb_image_write.h>

#include <stdexcept>

namespace runtime::render {

void WritePng(const std::filesystem::path& file, int widthPx, int heightPx, std::span<const std::uint8_t> rgba) {
    if (rgba.size() != std::size_t(widthPx) * std::size_t(heightPx) * 4)
        throw std::invalid_argument("PNG pixels do not match the image size");
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(file.string().c_str(), widthPx, heightPx, 4, rgba.data(), widthPx * 4))
        throw std::runtime_error(fmt::format("could not write the image {}", file.string()));
}

}  // namespace runtime::render
