/*
 * Owns the GL objects for a probe's cubemap and remembers the context generation and size they
 * were made for. For a capture, EnsureCubemap runs first, then the renderer attaches and draws the
 * six faces, then MarkRendered finishes it. Enabling and disabling only changes the registry; the
 * GL objects stay until a rebuild or destruction.
 */
#include "runtime/render/ReflectionProbe.h"

#include "runtime/render/GpuContext.h"
#include "runtime/render/RenderRegistry.h"

#include <epoxy/gl.h>

namespace runtime::render {

ReflectionProbe::ReflectionProbe() = default;

ReflectionProbe::~ReflectionProbe() {
    // Ids from a context that is gone must not be deleted in another.
    if (!gpu::Owns(_contextGeneration)) return;
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteRenderbuffers(1, &_depth);
    glDeleteTextures(1, &_cubemap);
}

ReflectionProbe* ReflectionProbe::Main() { return RenderRegistry<ReflectionProbe>::First(); }
void ReflectionProbe::OnEnable() { RenderRegistry<ReflectionProbe>::Add(this); }
void ReflectionProbe::OnDisable() { RenderRegistry<ReflectionProbe>::Remove(this); }

unsigned ReflectionProbe::EnsureCubemap() {
    // Resolution is a public field, so it is compared on each call: going from 128 to 256 deletes
    // the old objects and builds new ones.
    if (gpu::Owns(_contextGeneration) && _allocatedResolution == Resolution) return _framebuffer;
    if (gpu::Owns(_contextGeneration)) {
        glDeleteFramebuffers(1, &_framebuffer);
        glDeleteRenderbuffers(1, &_depth);
        glDeleteTextures(1, &_cubemap);
    }
    glGenTextures(1, &_cubemap);
    glBindTexture(GL_TEXTURE_CUBE_MAP, _cubemap);
    for (int face = 0; face < 6; ++face)
        glTexImage2D(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), 0, GL_RGBA8, Resolution, Resolution, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
    // This filter needs a full mip chain, but only level 0 exists here; the cube is incomplete for
    // sampling until MarkRendered builds the rest.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
        glTexParameteri(GL_TEXTURE_CUBE_MAP, wrap, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, Resolution, Resolution);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    // Colour is left unattached: the caller attaches one face at a time.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    _allocatedResolution = Resolution;
    _contextGeneration = gpu::Generation();
    return _framebuffer;
}

void ReflectionProbe::MarkRendered() {
    glBindTexture(GL_TEXTURE_CUBE_MAP, _cubemap);
    glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
    _pending = false;
    ++_renderCount;
}

}  // namespace runtime::render
