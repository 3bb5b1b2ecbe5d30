#pragma once
// An off-screen colour target (RGBA8) with an optional depth buffer and mip levels. A camera
// draws into it when it is the camera's TargetTexture; materials sample its colour.
#include "runtime/core/Math.h"
#include "runtime/render/Texture.h"

#include <cstdint>
#include <vector>

namespace runtime::render {

struct RenderTextureDescriptor {
    int Width = 256;   ///< px
    int Height = 256;  ///< px
    int DepthBits = 16;  ///< 0, 16 or 24
    bool UseMipMap = false;
    bool AutoGenerateMips = false;  ///< regenerate mips each time something draws into it
};

class RenderTexture : public Texture {
public:
    explicit RenderTexture(RenderTextureDescriptor descriptor);
    ~RenderTexture() override;
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int Width() const override { return _descriptor.Width; }
    int Height() const override { return _descriptor.Height; }
    const RenderTextureDescriptor& Descriptor() const { return _descriptor; }

    /// Rebuilds the mip chain from level 0 (needs a GL context; no-op without mips).
    void GenerateMips();
    /// RGBA8 pixels, bottom row first (needs a GL context).
    std::vector<std::uint8_t> ReadPixels();
    /// One pixel as 0..1 floats; (0, 0) is the bottom-left. Reads the whole texture: for many
    /// pixels, call ReadPixels once.
    Color ReadPixel(int x, int y);

    unsigned GpuTexture() override;
    /// The GL framebuffer drawing into it (renderer only).
    unsigned GpuFramebuffer();
    /// Called by the renderer after drawing into it.
    void MarkDrawn();

private:
    void Create();
    void Release();
    RenderTextureDescriptor _descriptor;
    unsigned _texture = 0, _framebuffer = 0, _depth = 0;
    unsigned long _contextGeneration = 0;
};

}  // namespace runtime::render
