#pragma once
// A texture from pixels in memory: RGBA8 (4 bytes a pixel) or Alpha8 (1 byte, e.g. a glyph
// atlas; samples as (1, 1, 1, a)). Rows are given bottom row first.
#include "runtime/render/Texture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace runtime::render {

enum class TextureFormat { RGBA32, Alpha8 };

class Texture2D : public Texture {
public:
    Texture2D(int widthPx, int heightPx, TextureFormat format);
    ~Texture2D() override;

    int Width() const override { return _width; }
    int Height() const override { return _height; }
    TextureFormat Format() const { return _format; }
    /// Replaces all pixels; the size must be width × height × bytes per pixel.
    void SetPixels(std::span<const std::uint8_t> pixels);
    /// A 1 × 1 opaque white texture, shared.
    static Texture2D& White();

    unsigned GpuTexture() override;

private:
    int _width, _height;
    TextureFormat _format;
    std::vector<std::uint8_t> _pixels;
    unsigned _texture = 0;
    unsigned long _contextGeneration = 0;
    bool _dirty = true;
};

}  // namespace runtime::render
