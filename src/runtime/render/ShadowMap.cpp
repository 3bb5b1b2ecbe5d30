/*
 * Draws the shadow casters' depth as seen from the light and leaves the texture and its matrix in
 * the draw context for the lit pass. Render encloses the casters in a sphere, builds a light view
 * around it, borrows the context's current view to draw, then puts that view back. The texture is
 * reallocated only when the light's resolution changes. A current GL context is needed.
 */
#include "runtime/render/ShadowMap.h"

#include "runtime/core/Object.h"
#include "runtime/render/DrawContext.h"
#include "runtime/render/GpuContext.h"
#include "runtime/render/Light.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/MeshRenderer.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

namespace runtime::render {

ShadowMap::ShadowMap() { _depthMaterial.State.Cull = 0; }

ShadowMap::~ShadowMap() {
    if (gpu::Generation() == 0) return;
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteTextures(1, &_texture);
}

void ShadowMap::Allocate(int resolution) {
    if (_texture) {
        glDeleteFramebuffers(1, &_framebuffer);
        glDeleteTextures(1, &_texture);
    }
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes shader lookups return the result of a depth comparison instead of the depth: with
    // LEQUAL, a point no farther from the light than the stored depth passes.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _texture, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so colour drawing and reading are switched off for this
    // framebuffer.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    _resolution = resolution;
}

void ShadowMap::Render(const Light& light, const std::vector<MeshRenderer*>& renderers, DrawContext& context) {
    // Fit a sphere around the casters' bounding spheres.
    Vector3 lo(1e9f), hi(-1e9f);
    bool any = false;
    for (MeshRenderer* r : renderers) {
        if (!r->CastShadows || !r->Mesh || !r->SharedMaterial) continue;
        const Transform& t = r->GetTransform();
        const Vector3 scale = t.LossyScale();
        // The largest axis scale keeps the sphere around an unevenly scaled mesh: radius 1 with
        // scale (1, -3, 2) gives 3. The absolute value covers mirrored objects.
        const float radius = r->Mesh->BoundsRadius() * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        const Vector3 centre = t.TransformPoint(r->Mesh->BoundsCenter());
        lo = glm::min(lo, centre - radius);
        hi = glm::max(hi, centre + radius);
        any = true;
    }
    if (!any) {
        // Clears the handle, so a map from an earlier frame is not used when nothing casts.
        context.Light.ShadowMap = 0;
        return;
    }
    if (_resolution != light.ShadowResolution) Allocate(light.ShadowResolution);
    const Vector3 centre = (lo + hi) * 0.5f;
    // Half the box's diagonal: a box of 2 × 3 × 6 has diagonal 7, so radius 3.5. The cap applies
    // to the radius, so the view is up to twice ShadowDistance wide.
    const float radius = std::min(glm::length(hi - lo) * 0.5f, light.ShadowDistance);
    const Vector3 direction = glm::normalize(light.Direction());
    // lookAt breaks down when up is parallel to the view direction, so a nearly vertical light
    // takes Z as up.
    const Vector3 up = std::abs(direction.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    const View previous = context.Current;
    // With radius 10 the eye sits 20 from the centre, the sphere spans depths 10 to 30, and the
    // planes at 5 and 35 leave a margin on both sides.
    context.Current.ViewMatrix = glm::lookAt(centre - direction * radius * 2.0f, centre, up);
    context.Current.Projection = glm::ortho(-radius, radius, -radius, radius, radius * 0.5f, radius * 3.5f);

    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, _resolution, _resolution);
    // glClear obeys the depth mask, so writing must be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths slightly away from the light, so that lit surfaces do not shadow
    // themselves.
    glPolygonOffset(1.5f, 3.0f);
    context.Light.ShadowMap = 0;  // never sample the map while drawing into it
    for (MeshRenderer* r : renderers)
        if (r->CastShadows && r->Mesh && r->SharedMaterial && !r->SharedMaterial->Transparent)
            context.DrawMesh(*r->Mesh, r->GetTransform().LocalToWorld(), _depthMaterial, {1, 1, 1, 1});
    glDisable(GL_POLYGON_OFFSET_FILL);

    // Must be computed before the previous view is restored below. The framebuffer and viewport
    // are not restored; later drawing has to bind its own.
    context.Light.LightViewProjection = context.Current.Projection * context.Current.ViewMatrix;
    context.Light.ShadowMap = _texture;
    context.Light.ShadowStrength = light.ShadowStrength;
    context.Light.ShadowTexel = 1.0f / float(_resolution);
    context.Current = previous;
}

}  // namespace runtime::render
