/*
 * Draws canvases as batches of textured triangles from hooks on the cameras and the overlay pass.
 * A hook picks its canvases from Canvas::InDrawOrder and passes them to Draw, which gets the quads
 * from BuildQuads, gathers neighbours with the same texture, and takes a material for each batch
 * from Resources. World canvases are drawn after the camera they are seen through, screen canvases
 * in the overlay pass. Resources is shared by all canvases and also remembers which cameras are
 * hooked.
 */
#include "runtime/ui/CanvasRenderer.h"

#include "runtime/render/Camera.h"
#include "runtime/render/Graphics.h"
#include "runtime/render/Material.h"
#include "runtime/render/Texture2D.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace runtime::ui {

namespace {

using render::Material;
using render::Texture2D;

constexpr int DiscSize = 128;  // px; corners are drawn from its quadrants

std::shared_ptr<Texture2D> MakeDisc() {
    auto disc = std::make_shared<Texture2D>(DiscSize, DiscSize, render::TextureFormat::Alpha8);
    std::vector<std::uint8_t> alpha(std::size_t(DiscSize) * DiscSize);
    // The disc touches the texture's edges, so corners meet the straight edges without a step.
    const float centre = DiscSize * 0.5f, radius = DiscSize * 0.5f;
    for (int y = 0; y < DiscSize; ++y)
        for (int x = 0; x < DiscSize; ++x) {
            // Measured from the pixel's centre, hence the half.
            const float d = std::hypot(x + 0.5f - centre, y + 0.5f - centre);
            // Fades over one pixel at the rim: full up to a distance of 63.5, 127 at 64, zero from
            // 64.5 on.
            alpha[std::size_t(y) * DiscSize + x] = std::uint8_t(std::clamp(radius - d + 0.5f, 0.0f, 1.0f) * 255);
        }
    disc->SetPixels(alpha);
    return disc;
}

std::shared_ptr<Material> MakeMaterial(std::shared_ptr<render::Texture> texture, bool depthTested) {
    auto m = std::make_shared<Material>("UI");
    m->SetTexture("_MainTex", std::move(texture));
    m->SetColor("_Color", {1, 1, 1, 1});
    m->State = render::RenderState::Overlay();
    if (depthTested) m->State.ZTest = 4;  // world canvases hide behind what stands in front of them
    return m;
}

// The textures and materials of the interface, made on first draw.
class Resources {
public:
    static Resources& Get() {
        static Resources resources;
        return resources;
    }

    Material& For(const UIQuad& quad, bool depthTested) {
        // Glyphs are told apart by font, corners share the address of the `_disc` member, which is
        // fixed even before the disc is made, and plain fills use null. Paired with the depth
        // flag, each texture can have one material for world canvases and another for screen ones.
        const void* key = quad.Fill == QuadFill::Glyph ? static_cast<const void*>(quad.Font)
                          : quad.Fill == QuadFill::Corner ? static_cast<const void*>(&_disc)
                                                          : nullptr;
        auto& slot = _materials[{key, depthTested}];
        if (!slot) slot = MakeMaterial(TextureFor(quad), depthTested);
        return *slot;
    }
    /// Cameras that already draw their world canvases; a destroyed camera drops out.
    std::vector<Ref<render::Camera>> HookedCameras;
private:
    std::shared_ptr<render::Texture> TextureFor(const UIQuad& quad) {
        if (quad.Fill == QuadFill::Corner) {
            // Kept apart from the materials, so that both corner materials share one disc.
            if (!_disc) _disc = MakeDisc();
            return _disc;
        }
        if (quad.Fill == QuadFill::Glyph) {
            auto atlas = std::make_shared<Texture2D>(quad.Font->AtlasWidth(), quad.Font->AtlasHeight(), render::TextureFormat::Alpha8);
            atlas->SetPixels(quad.Font->AtlasPixels());
            return atlas;
        }
        // Shared white pixel, owned by the renderer.
        return std::shared_ptr<render::Texture>(std::shared_ptr<render::Texture>(), &Texture2D::White());
    }
    std::shared_ptr<Texture2D> _disc;
    std::map<std::pair<const void*, bool>, std::shared_ptr<Material>> _materials;
};

void DrawOverlays() {
    for (const Canvas* canvas : Canvas::InDrawOrder())
        if (canvas->Mode == RenderMode::ScreenSpaceOverlay) CanvasRenderer::Draw(*canvas);
}

// Draws only the canvases seen through this camera. Distance is taken to each canvas's position,
// and the stable sort leaves canvases equally far away in their InDrawOrder order.
void DrawWorldCanvases(const render::Camera& camera) {
    const Vector3 eye = camera.GetTransform().Position();
    std::vector<std::pair<float, const Canvas*>> seen;
    for (const Canvas* canvas : Canvas::InDrawOrder())
        if (canvas->Mode == RenderMode::WorldSpace && canvas->EventCamera() == &camera)
            seen.emplace_back(glm::length(canvas->GetTransform().Position() - eye), canvas);
    // Far to near, so translucent screens blend over the ones behind them.
    std::stable_sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [distance, canvas] : seen) CanvasRenderer::Draw(*canvas);
}

bool SameTexture(const UIQuad& a, const UIQuad& b) { return a.Fill == b.Fill && a.Font == b.Font; }

}  // namespace

void CanvasRenderer::Draw(const Canvas& canvas) {
    // Checked first, so no quads are built when nothing can be drawn.
    if (!render::Graphics::CanDraw()) return;
    const std::vector<UIQuad> quads = canvas.BuildQuads();
    const bool depthTested = canvas.Mode == RenderMode::WorldSpace;
    const Matrix4 model = canvas.CanvasToWorld();
    std::vector<render::UIVertex> vertices;
    std::vector<std::uint32_t> indices;
    // Only neighbouring quads are merged, since moving one past another would change what covers
    // what: plain, plain, glyph, plain makes three draws. The first quad of a batch matches
    // itself, so `end` moves on each time and the loop finishes.
    for (std::size_t begin = 0; begin < quads.size();) {
        std::size_t end = begin;
        vertices.clear();
        indices.clear();
        for (; end < quads.size() && SameTexture(quads[end], quads[begin]); ++end) {
            const UIQuad& q = quads[end];
            // Indices count from the batch's first vertex: the second quad has base 4 and gives 4,
            // 5, 6 and 4, 6, 7.
            const auto base = std::uint32_t(vertices.size());
            const Vector2 lo = q.Area.Min(), hi = q.Area.Max(), uvLo = q.UV.Min(), uvHi = q.UV.Max();
            vertices.push_back({{lo.x, lo.y, 0}, {uvLo.x, uvLo.y}, q.Color});
            vertices.push_back({{hi.x, lo.y, 0}, {uvHi.x, uvLo.y}, q.Color});
            vertices.push_back({{hi.x, hi.y, 0}, {uvHi.x, uvHi.y}, q.Color});
            vertices.push_back({{lo.x, hi.y, 0}, {uvLo.x, uvHi.y}, q.Color});
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        render::Graphics::DrawTriangles(vertices, indices, Resources::Get().For(quads[begin], depthTested), model);
        begin = end;
    }
}

void CanvasRenderer::HookCamera(render::Camera& camera) {
    auto& hooked = Resources::Get().HookedCameras;
    // Empty references go first, so the list does not grow as cameras come and go.
    std::erase_if(hooked, [](const Ref<render::Camera>& c) { return !c; });
    // A second hook on the same camera would draw its canvases twice and blend them over
    // themselves.
    if (std::any_of(hooked.begin(), hooked.end(), [&](const Ref<render::Camera>& c) { return c.Get() == &camera; })) return;
    camera.OnPostRender.Add(DrawWorldCanvases);
    hooked.emplace_back(&camera);
}

void CanvasRenderer::HookOverlay() {
    // A local static is initialised once, so the overlay hook is added a single time however many
    // canvases are enabled.
    static const EventHandle hook = render::Graphics::OnRenderOverlay.Add(DrawOverlays);
    (void)hook;
}

}  // namespace runtime::ui
