/*
 * Draws a frame into the window's back buffer through one shared DrawContext. RenderFrame sets up
 * the light and shadow map, captures the requested probes, then calls RenderCamera for each
 * enabled camera from low Depth to high, and ends with the overlay and the frame sink. The
 * context's Current view and Light are shared state that DrawScene relies on, so they must be set
 * before it runs. RenderCamera can also be called alone or from a hook, so it restores the view,
 * camera and active state it found.
 */
#include "runtime/render/Renderer.h"

#include "runtime/core/Log.h"
#include "runtime/core/Object.h"
#include "runtime/core/Time.h"
#include "runtime/device/FrameSink.h"
#include "runtime/render/Camera.h"
#include "runtime/render/DrawContext.h"
#include "runtime/render/FrameReadback.h"
#include "runtime/render/Frustum.h"
#include "runtime/render/Light.h"
#include "runtime/render/Material.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/PngFile.h"
#include "runtime/render/ReflectionProbe.h"
#include "runtime/render/RenderRegistry.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/Screen.h"
#include "runtime/render/ShadowMap.h"
#include "runtime/render/Window.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace runtime::render {

Renderer* Renderer::s_instance = nullptr;

namespace {

struct Target {
    unsigned framebuffer = 0;
    int x = 0, y = 0, width = 1, height = 1;
};

struct Queued {
    MeshRenderer* renderer;
    float distance;  // m from the camera
};

/// An image-effect source of one size, reused across frames.
struct PooledTexture {
    std::unique_ptr<RenderTexture> texture;
    bool inUse = false;
};

bool Visible(const MeshRenderer& r, std::uint32_t cullingMask) {
    // The shift binds before the &: layer 3 with mask 8 gives 8 >> 3 = 1, so the mesh is seen.
    return r.Mesh && r.SharedMaterial && (cullingMask >> r.GetObject().Layer() & 1u);
}

}  // namespace

struct Renderer::Impl {
    Window& window;
    DrawContext context;
    ShadowMap shadows;
    Material sky{"Sky"};
    Material blit{"Blit"};
    Material billboard{"Particle"};
    std::vector<Camera*> cameras;
    std::vector<Queued> opaque;
    std::vector<Queued> transparent;
    std::vector<PooledTexture> pool;
    int drawCalls = 0;
    device::FrameSink* frameSink = nullptr;
    std::unique_ptr<FrameReadback> readback;  // made on first use

    explicit Impl(Window& w) : window(w) {
        sky.State = {1, 0, 4, false, 0};  // only where the depth is still at the far plane
        blit.State = {1, 0, 0, false, 0};
        billboard.State = {5, 10, 4, false, 0};
        billboard.Transparent = true;
    }

    void FeedFrameSink() {
        if (!frameSink || !frameSink->WantsFrames()) {
            // Frames still in flight are dropped once the sink stops asking, so it does not get
            // stale ones when it starts again.
            if (readback) readback->Discard();
            return;
        }
        if (!readback) readback = std::make_unique<FrameReadback>();
        glReadBuffer(GL_BACK);
        readback->Capture(*frameSink, Screen::Width(), Screen::Height(), Time::RealtimeSinceStartup());
    }

    void Bind(const Target& t) {
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        glViewport(t.x, t.y, t.width, t.height);
        // glClear ignores the viewport, so the scissor box is what keeps Clear inside this
        // target's rectangle.
        glScissor(t.x, t.y, t.width, t.height);
    }

    void Clear(CameraClearFlags flags, Color background) {
        glEnable(GL_SCISSOR_TEST);
        // glClear obeys the depth mask, and an earlier draw may have turned it off.
        glDepthMask(GL_TRUE);
        glClearColor(background.r, background.g, background.b, background.a);
        // Other flags clear nothing, so the camera draws over what is already there.
        if (flags == CameraClearFlags::SolidColor || flags == CameraClearFlags::Skybox)
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        else if (flags == CameraClearFlags::Depth)
            glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }

    /// Opaque meshes near to far, the backdrop where nothing was drawn, transparent meshes far
    /// to near, then billboards.
    void DrawScene(std::uint32_t cullingMask, bool withBillboards, bool withSky, Material* meshOverride = nullptr,
                   Material* billboardOverride = nullptr) {
        const Frustum frustum(context.Current.Projection * context.Current.ViewMatrix);
        opaque.clear();
        transparent.clear();
        for (MeshRenderer* r : RenderRegistry<MeshRenderer>::All()) {
            if (!Visible(*r, cullingMask)) continue;
            const Transform& t = r->GetTransform();
            // A mirrored axis has a negative scale, which must not shrink the bounds: scale (2,
            // -3, 1) with radius 0.5 gives 0.5 * 3 = 1.5.
            const Vector3 scale = glm::abs(t.LossyScale());
            const Vector3 centre = t.TransformPoint(r->Mesh->BoundsCenter());
            if (!frustum.Intersects(centre, r->Mesh->BoundsRadius() * std::max({scale.x, scale.y, scale.z}))) continue;
            // Distance to the nearest point of the bounds, so a huge floor does not sort last.
            const float radius = r->Mesh->BoundsRadius() * std::max({scale.x, scale.y, scale.z});
            // A floor of radius 50 with its centre 40 m away gets -10 and sorts before a crate at
            // 5.
            const float distance = glm::length(centre - context.Current.CameraPosition) - radius;
            (r->SharedMaterial->Transparent ? transparent : opaque).push_back({r, distance});
        }
        // Near to far lets the depth test skip hidden fragments, which is most of the cost on a
        // software rasteriser.
        std::sort(opaque.begin(), opaque.end(), [](const Queued& a, const Queued& b) { return a.distance < b.distance; });
        // An override changes the look only; the queue was already chosen from SharedMaterial.
        for (const Queued& q : opaque) Draw(*q.renderer, meshOverride);
        // After the opaque meshes, so the depth test skips covered sky, and before the transparent
        // ones, which blend over it.
        if (withSky) context.DrawFullscreen(sky);
        std::sort(transparent.begin(), transparent.end(), [](const Queued& a, const Queued& b) { return a.distance > b.distance; });
        for (const Queued& q : transparent) Draw(*q.renderer, meshOverride);
        if (!withBillboards) return;
        // Billboards are drawn in enable order, with no sorting or frustum test here. The override
        // wins, then the renderer's own material, then the default.
        for (BillboardRenderer* b : RenderRegistry<BillboardRenderer>::All()) {
            if (!(cullingMask >> b->GetObject().Layer() & 1u)) continue;
            context.DrawBillboards(b->Particles(), billboardOverride ? *billboardOverride
                                                   : b->Material     ? *b->Material
                                                                     : billboard);
        }
    }

    void Draw(MeshRenderer& r, Material* override = nullptr) {
        // The shadow map is switched off for this one draw and put back, so the next mesh still
        // gets it.
        const unsigned shadowMap = context.Light.ShadowMap;
        if (!r.ReceiveShadows) context.Light.ShadowMap = 0;
        context.DrawMesh(*r.Mesh, r.GetTransform().LocalToWorld(), override ? *override : *r.SharedMaterial, r.Tint);
        context.Light.ShadowMap = shadowMap;
    }

    void PrepareLighting() {
        // Start from no light: with no Light enabled, or Shadows at None, the last frame's values
        // must not linger.
        context.Light.ShadowMap = 0;
        context.Light.LightColor = Vector3(0);
        Light* light = Light::Main();
        if (light) {
            const Color c = light->LightColor;
            context.Light.LightDirection = glm::normalize(light->Direction());
            // Approximate sRGB to linear: 0.5 becomes about 0.22. Intensity is applied after the
            // curve, so doubling it doubles the linear light.
            context.Light.LightColor = Vector3(std::pow(c.r, 2.2f), std::pow(c.g, 2.2f), std::pow(c.b, 2.2f)) * light->Intensity;
            if (light->Shadows != LightShadows::None) shadows.Render(*light, RenderRegistry<MeshRenderer>::All(), context);
        }
        ReflectionProbe* probe = ReflectionProbe::Main();
        context.Light.EnvironmentCubemap = probe ? probe->GpuCubemap() : 0;
    }

    void CaptureProbes() {
        for (ReflectionProbe* probe : RenderRegistry<ReflectionProbe>::All()) {
            if (!probe->Pending()) continue;
            const unsigned framebuffer = probe->EnsureCubemap();
            const unsigned environment = context.Light.EnvironmentCubemap;
            context.Light.EnvironmentCubemap = 0;  // never sample the cube being drawn
            const Vector3 position = probe->GetTransform().Position();
            // Indexed in GL's face order (+X, -X, +Y, -Y, +Z, -Z), as the attachment below adds
            // face to POSITIVE_X. The Y faces need an up along Z, since lookAt breaks down when up
            // is parallel to the view direction.
            static const std::array<Vector3, 6> forward{Vector3(1, 0, 0), Vector3(-1, 0, 0), Vector3(0, 1, 0),
                                                        Vector3(0, -1, 0), Vector3(0, 0, 1), Vector3(0, 0, -1)};
            static const std::array<Vector3, 6> up{Vector3(0, -1, 0), Vector3(0, -1, 0), Vector3(0, 0, 1),
                                                   Vector3(0, 0, -1), Vector3(0, -1, 0), Vector3(0, -1, 0)};
            context.Current.Projection = glm::perspective(glm::radians(90.0f), 1.0f, 0.05f, 100.0f);
            // Cube faces use GL's own (unmirrored) orientation, so outside faces stay counter-clockwise.
            glFrontFace(GL_CCW);
            context.Current.CameraPosition = position;
            for (int face = 0; face < 6; ++face) {
                glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face),
                                       probe->GpuCubemap(), 0);
                Bind({framebuffer, 0, 0, probe->Resolution, probe->Resolution});
                context.Current.ViewMatrix = glm::lookAt(position, position + forward[std::size_t(face)], up[std::size_t(face)]);
                Clear(CameraClearFlags::Skybox, {0, 0, 0, 1});
                DrawScene(probe->CullingMask, false, true);
            }
            glFrontFace(GL_CW);
            probe->MarkRendered();
            // 0 here means no cubemap was available when PrepareLighting ran; using the new one
            // lets a first capture show in the same frame.
            context.Light.EnvironmentCubemap = environment ? environment : probe->GpuCubemap();
        }
    }

    RenderTexture& Borrow(int width, int height) {
        for (PooledTexture& p : pool)
            if (!p.inUse && p.texture->Width() == width && p.texture->Height() == height) {
                p.inUse = true;
                return *p.texture;
            }
        // No idle texture fits, so the idle ones are freed before adding one; otherwise resizing a
        // window from 800x600 to 1024x768 would leave the old sizes behind. Textures in use stay,
        // and references to them survive pool growth because each sits behind a unique_ptr.
        std::erase_if(pool, [](const PooledTexture& p) { return !p.inUse; });
        pool.push_back({std::make_unique<RenderTexture>(RenderTextureDescriptor{width, height, 24, false, false}), true});
        return *pool.back().texture;
    }

    void GiveBack(RenderTexture& texture) {
        for (PooledTexture& p : pool)
            if (p.texture.get() == &texture) p.inUse = false;
    }
};

Renderer::Renderer(Window& window) : _impl(std::make_unique<Impl>(window)) {
    // Checked before s_instance is set: a constructor that throws runs no destructor, so the first
    // renderer stays registered.
    if (s_instance) throw std::logic_error("only one Renderer may exist at a time");
    s_instance = this;
}

Renderer::~Renderer() { s_instance = nullptr; }

Renderer* Renderer::Instance() { return s_instance; }

int Renderer::DrawCalls() const { return _impl->drawCalls; }

void Renderer::RenderFrame() {
    Impl& m = *_impl;
    m.context.SetActive(true);
    m.context.DrawCalls = 0;
    glFrontFace(GL_CW);
    glEnable(GL_MULTISAMPLE);
    m.Bind({0, 0, 0, Screen::Width(), Screen::Height()});
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Lighting comes first, because probe captures draw with the same light and shadow map.
    m.PrepareLighting();
    m.CaptureProbes();

    // Insertion sort by Depth: stable (equal depths keep their enable order) and, unlike
    // std::stable_sort, free of allocations; there are only a few cameras.
    m.cameras = RenderRegistry<Camera>::All();
    for (std::size_t i = 1; i < m.cameras.size(); ++i) {
        Camera* camera = m.cameras[i];
        std::size_t j = i;
        // With depths 0, 2, 1, the last camera moves 2 one place right and stops at 0, giving 0,
        // 1, 2. The strict > leaves equals alone.
        for (; j > 0 && m.cameras[j - 1]->Depth > camera->Depth; --j) m.cameras[j] = m.cameras[j - 1];
        m.cameras[j] = camera;
    }
    // The list is a copy of the registry's, so a hook that enables or disables a camera does not
    // upset this loop.
    for (Camera* camera : m.cameras) RenderCamera(*camera);

    m.Bind({0, 0, 0, Screen::Width(), Screen::Height()});
    m.context.Current = {Matrix4(1.0f), glm::ortho(0.0f, float(Screen::Width()), 0.0f, float(Screen::Height()), -1.0f, 1.0f),
                         Vector3(0)};
    Graphics::OnRenderOverlay.RaiseGuarded("render");
    // Copied after the overlay, so its draws count too; until then DrawCalls() reports the
    // previous frame.
    m.drawCalls = m.context.DrawCalls;
    m.FeedFrameSink();
    m.context.SetActive(false);
}

void Renderer::RenderCamera(Camera& camera) {
    Impl& m = *_impl;
    const bool wasActive = DrawContext::Active() == &m.context;
    m.context.SetActive(true);
    const View previousView = m.context.Current;
    Camera* previousCamera = Camera::s_current;
    Camera::s_current = &camera;

    const Rect rect = camera.PixelRect();
    RenderTexture* source = nullptr;
    // Held to at least 1 px, as RenderTexture throws on a size of 0.
    Target target{0, int(rect.X), int(rect.Y), std::max(1, int(rect.Width)), std::max(1, int(rect.Height))};
    if (camera.OnRenderImage) {
        // The scene goes into a borrowed texture, with its rectangle moved to the origin; the
        // effect then draws from it to the real target.
        source = &m.Borrow(target.width, target.height);
        target = {source->GpuFramebuffer(), 0, 0, target.width, target.height};
    } else if (camera.TargetTexture) {
        target.framebuffer = camera.TargetTexture->GpuFramebuffer();
    }
    m.context.Current = {camera.WorldToCameraMatrix(), camera.ProjectionMatrix(), camera.GetTransform().Position()};
    m.Bind(target);
    m.Clear(camera.ClearFlags, camera.BackgroundColor);
    m.DrawScene(camera.CullingMask, true, camera.ClearFlags == CameraClearFlags::Skybox,
                camera.MeshMaterial.get(), camera.BillboardMaterial.get());
    m.Bind(target);
    camera.OnPostRender.RaiseGuarded("render", camera);
    if (source) {
        source->MarkDrawn();
        // The source is still marked in use here, so a camera rendered from inside the effect
        // borrows another texture. A null target means the window.
        Log::Guarded("render", [&] { camera.OnRenderImage(*source, camera.TargetTexture.get()); });
        m.GiveBack(*source);
    }
    // After the effect, since that is what fills TargetTexture when there is one; mips must come
    // from the final image.
    if (camera.TargetTexture) camera.TargetTexture->MarkDrawn();

    Camera::s_current = previousCamera;
    m.context.Current = previousView;
    m.context.SetActive(wasActive);
}

void Renderer::SetFrameSink(device::FrameSink* sink) {
    _impl->frameSink = sink;
    // Frames read back for the old sink must not reach the new one.
    if (_impl->readback) _impl->readback->Discard();
}

void Renderer::FlushFrames() {
    if (_impl->readback && _impl->frameSink) _impl->readback->Flush(*_impl->frameSink);
}

void Renderer::SaveScreenshot(const std::filesystem::path& file) {
    const int width = Screen::Width(), height = Screen::Height();
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
    // Reads the window's back buffer, so this must run before the buffers are swapped.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Forces each alpha byte (3, 7, 11 and so on) to opaque: blending can leave lower values,
    // which would make the PNG see-through.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    WritePng(file, width, height, pixels);
    Log::Info("render", "screenshot {} ({}x{} px)", file.string(), width, height);
}

}  // namespace runtime::render
