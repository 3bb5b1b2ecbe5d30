/*
 * Creates its GL objects lazily: the constructor only checks the descriptor, and the first
 * GpuTexture, GpuFramebuffer or ReadPixels call builds them. GpuFramebuffer is the single gate,
 * asking whether the stored context generation is still owned, so a texture that outlives its
 * context is rebuilt in the next one without its old pixels. These calls need the GL context to be
 * current.
 */
#include "runtime/render/RenderTexture.h"

#include "runtime/render/GpuContext.h"

#include <epoxy/gl.h>

#include <cmath>
#include <stdexcept>

namespace runtime::render {

RenderTexture::RenderTexture(RenderTextureDescriptor descriptor) : _descriptor(descriptor) {
    if (descriptor.Width <= 0 || descriptor.Height <= 0) throw std::invalid_argument("a render texture needs a positive size");
    if (descriptor.DepthBits != 0 && descriptor.DepthBits != 16 && descriptor.DepthBits != 24)
        throw std::invalid_argument("render texture depth must be 0, 16 or 24 bits");
}

RenderTexture::~RenderTexture() { Release(); }

void RenderTexture::Release() {
    // Ids made in a lost context are only forgotten; deleting them could hit another context's
    // objects.
    if (gpu::Owns(_contextGeneration)) {
        glDeleteFramebuffers(1, &_framebuffer);
        glDeleteTextures(1, &_texture);
        if (_depth) glDeleteRenderbuffers(1, &_depth);
    }
    _texture = _framebuffer = _depth = 0;
    _contextGeneration = 0;
}

void RenderTexture::Create() {
    // Counts the halvings of the longer side down to 1: 256x128 gives log2 256 = 8, so 9 levels;
    // 300x200 gives 8.23, floored to 8, also 9.
    const int levels = _descriptor.UseMipMap
                           ? 1 + int(std::floor(std::log2(float(std::max(_descriptor.Width, _descriptor.Height)))))
                           : 1;
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    // Immutable storage: size and level count are fixed from here on, so GenerateMips only fills
    // levels.
    glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, _descriptor.Width, _descriptor.Height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture, 0);
    if (_descriptor.DepthBits > 0) {
        glGenRenderbuffers(1, &_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, _depth);
        glRenderbufferStorage(GL_RENDERBUFFER, _descriptor.DepthBits == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24,
                              _descriptor.Width, _descriptor.Height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("render texture framebuffer is incomplete");
    _contextGeneration = gpu::Generation();
}

unsigned RenderTexture::GpuTexture() {
    GpuFramebuffer();
    glBindTexture(GL_TEXTURE_2D, _texture);
    const bool mips = _descriptor.UseMipMap;
    // Filters are set on each call, so a changed Filter takes effect at the next use. Mip levels
    // are sampled only when they exist and Filter is not Point.
    const GLint minFilter = Filter == FilterMode::Point ? GL_NEAREST : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, Filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
    return _texture;
}

unsigned RenderTexture::GpuFramebuffer() {
    if (!gpu::Owns(_contextGeneration)) {
        // Create binds its own framebuffer; the caller may be in the middle of drawing to another,
        // so that one is put back.
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        Create();
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    }
    return _framebuffer;
}

void RenderTexture::MarkDrawn() {
    if (_descriptor.AutoGenerateMips) GenerateMips();
}

void RenderTexture::GenerateMips() {
    if (!_descriptor.UseMipMap || gpu::Generation() == 0) return;
    glBindTexture(GL_TEXTURE_2D, GpuTexture());
    glGenerateMipmap(GL_TEXTURE_2D);
}

std::vector<std::uint8_t> RenderTexture::ReadPixels() {
    if (gpu::Generation() == 0) throw std::logic_error("reading a render texture needs a GL context");
    std::vector<std::uint8_t> pixels(std::size_t(Width()) * std::size_t(Height()) * 4);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, GpuFramebuffer());
    // Rows must be tight to fit the vector: with an alignment of 8, a width of 3 would take 16
    // bytes a row instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, Width(), Height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    return pixels;
}

Color RenderTexture::ReadPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) throw std::out_of_range("pixel outside the render texture");
    const auto pixels = ReadPixels();
    // Rows run from the bottom, 4 bytes a pixel: in a texture 4 wide, (1, 2) starts at (2 * 4 + 1)
    // * 4 = 36.
    const std::size_t i = (std::size_t(y) * std::size_t(Width()) + std::size_t(x)) * 4;
    return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f, pixels[i + 3] / 255.0f};
}

}  // namespace runtime::render
