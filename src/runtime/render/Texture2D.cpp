/*
 * Keeps a texture's pixels in memory and copies them to GL when the texture is next asked for.
 * SetPixels only changes the memory copy and marks it dirty, so it needs no context. GpuTexture
 * makes the GL name, uploads if dirty and leaves the texture bound. The memory copy stays after
 * the upload, which allows the texture to be rebuilt in a new context.
 */
#include "runtime/render/Texture2D.h"

#include "runtime/render/GpuContext.h"

#include <epoxy/gl.h>

#include <stdexcept>

namespace runtime::render {

namespace {
std::size_t BytesPerPixel(TextureFormat format) { return format == TextureFormat::RGBA32 ? 4 : 1; }
}  // namespace

Texture2D::Texture2D(int widthPx, int heightPx, TextureFormat format)
    : _width(widthPx), _height(heightPx), _format(format),
      _pixels(std::size_t(widthPx) * std::size_t(heightPx) * BytesPerPixel(format), 255) {
    if (widthPx <= 0 || heightPx <= 0) throw std::invalid_argument("a texture needs a positive size");
}

Texture2D::~Texture2D() {
    if (gpu::Owns(_contextGeneration)) glDeleteTextures(1, &_texture);
}

void Texture2D::SetPixels(std::span<const std::uint8_t> pixels) {
    // For example, 2 × 3 pixels need exactly 24 bytes as RGBA32 and 6 as Alpha8.
    if (pixels.size() != _pixels.size()) throw std::invalid_argument("texture pixels do not match its size");
    std::copy(pixels.begin(), pixels.end(), _pixels.begin());
    _dirty = true;
}

Texture2D& Texture2D::White() {
    // The constructor fills every byte with 255, so this is opaque white without a SetPixels call.
    static Texture2D white(1, 1, TextureFormat::RGBA32);
    return white;
}

unsigned Texture2D::GpuTexture() {
    if (!gpu::Owns(_contextGeneration)) {
        glGenTextures(1, &_texture);
        _contextGeneration = gpu::Generation();
        _dirty = true;
    }
    glBindTexture(GL_TEXTURE_2D, _texture);
    if (_dirty) {
        // Rows are tightly packed. With GL's default alignment of 4, an Alpha8 row 3 pixels wide
        // would be read as 4 bytes and skew the image.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (_format == TextureFormat::RGBA32) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, _pixels.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _width, _height, 0, GL_RED, GL_UNSIGNED_BYTE, _pixels.data());
            const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        _dirty = false;
    }
    // Set on every call because Filter is a public field that can change without marking the
    // pixels dirty. There are no mip levels, so GL's default mipmapped minification would leave
    // the texture incomplete.
    const GLint filter = Filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    return _texture;
}

}  // namespace runtime::render
