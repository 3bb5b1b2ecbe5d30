#pragma once
// Anything a material can sample. GPU storage is made lazily on first use, so textures can be
// created and configured headless.
namespace runtime::render {

/// Render textures with mips always blend between levels when minified.
enum class FilterMode { Point, Bilinear };

class Texture {
public:
    virtual ~Texture() = default;
    virtual int Width() const = 0;   ///< px
    virtual int Height() const = 0;  ///< px
    FilterMode Filter = FilterMode::Bilinear;

    /// The GL texture name, created or refreshed as needed (renderer only; needs a context).
    virtual unsigned GpuTexture() = 0;
};

}  // namespace runtime::render
