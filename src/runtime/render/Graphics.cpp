/*
 * Passes immediate draws on to the active DrawContext and drops them when there is none. Blit does
 * more: it picks the target, forces a render state that covers it, draws the source over it and
 * then puts the material back as it was.
 */
#include "runtime/render/Graphics.h"

#include "runtime/render/DrawContext.h"
#include "runtime/render/Material.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/Screen.h"

#include <epoxy/gl.h>

namespace runtime::render {

Event<> Graphics::OnRenderOverlay;

bool Graphics::CanDraw() { return DrawContext::Active() != nullptr; }

void Graphics::Blit(RenderTexture* source, RenderTexture* destination, Material* material) {
    DrawContext* context = DrawContext::Active();
    if (!context) return;
    // Built on the first blit with an active context, then reused by later ones.
    static Material plainCopy("Blit");
    Material& m = material ? *material : plainCopy;
    // A copy covers the whole target whatever the material says about depth and faces.
    const RenderState saved = m.State;
    // Blend factors are left alone, so a blending material still mixes with what the target holds.
    m.State.ZTest = 0;
    m.State.ZWrite = false;
    m.State.Cull = 0;
    // Target and viewport are not restored, so later draws go to `destination` until something
    // binds another.
    glBindFramebuffer(GL_FRAMEBUFFER, destination ? destination->GpuFramebuffer() : 0);
    glViewport(0, 0, destination ? destination->Width() : Screen::Width(), destination ? destination->Height() : Screen::Height());
    context->DrawFullscreen(m, source);
    // The material belongs to the caller, so the forced values must not outlive the draw.
    m.State = saved;
    if (destination) destination->MarkDrawn();
}

void Graphics::DrawLines(std::span<const Line> lines, Material& material) {
    if (DrawContext* context = DrawContext::Active()) context->DrawLines(lines, material);
}

void Graphics::DrawMeshNow(Mesh& mesh, const Matrix4& model, Material& material) {
    if (DrawContext* context = DrawContext::Active()) context->DrawMesh(mesh, model, material, {1, 1, 1, 1});
}

void Graphics::DrawTriangles(std::span<const UIVertex> vertices, std::span<const std::uint32_t> indices,
                             Material& material, const Matrix4& model) {
    if (DrawContext* context = DrawContext::Active()) context->DrawTriangles(vertices, indices, material, model);
}

}  // namespace runtime::render
