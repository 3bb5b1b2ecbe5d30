/*
 * Turns the object tree below a canvas into clipped, faded quads, and keeps the live canvases in
 * drawing order. Walk starts WalkFrom with the root rectangle, no clip and the groups above;
 * WalkFrom reports one element per object, then hands its area, clip and group state down to the
 * children. BuildQuads is a visitor on that walk. OnEnable puts the canvas in the registry that
 * InDrawOrder sorts from, and hooks the drawing. The conversions between screen, world and canvas
 * points rest on ScaleFactor and CanvasToWorld.
 */
#include "runtime/ui/Canvas.h"

#include "runtime/core/Scene.h"
#include "runtime/render/Camera.h"
#include "runtime/render/RenderRegistry.h"
#include "runtime/render/Screen.h"
#include "runtime/ui/CanvasRenderer.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/Mask.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/RoundedRect.h"
#include "runtime/ui/Selectable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <glm/gtc/matrix_transform.hpp>

namespace runtime::ui {

namespace {

Vector2 ScreenSize() { return {float(render::Screen::Width()), float(render::Screen::Height())}; }

// The graphics on one object, kept on the stack for the few an object has.
class GraphicList {
public:
    void Add(Graphic* g) {
        if (_count < _inline.size()) {
            _inline[_count++] = g;
            return;
        }
        // The fifth graphic moves the first four over as well, so that View can hand out one
        // contiguous span from either place.
        if (_more.empty()) _more.assign(_inline.begin(), _inline.end());
        _more.push_back(g);
    }
    std::span<Graphic* const> View() const {
        return _more.empty() ? std::span<Graphic* const>(_inline.data(), _count) : std::span<Graphic* const>(_more);
    }

private:
    std::array<Graphic*, 4> _inline{};
    std::size_t _count = 0;
    std::vector<Graphic*> _more;  // all of them, once the object has more than fit inline
};

// Far enough out that no mask ever cuts an unmasked element.
constexpr float Unbounded = 1e9f;
constexpr UIRect NoClip{-Unbounded, -Unbounded, 2 * Unbounded, 2 * Unbounded};

// Screen canvases after world ones, then by sorting order.
using DrawKey = std::pair<bool, int>;
// false sorts before true, so a world canvas with order 5, {false, 5}, still comes before a screen
// canvas with order -3, {true, -3}.
DrawKey KeyOf(const Canvas& c) { return {c.Mode == RenderMode::ScreenSpaceOverlay, c.SortingOrder}; }

// Canvases of the same mode and sorting order keep the order of their objects in the scenes.
void InSceneOrder(std::vector<Canvas*>& canvases) {
    // Components are matched by address against the canvases already known, which is what makes
    // the static_cast valid.
    std::vector<Canvas*> ordered;
    ordered.reserve(canvases.size());
    SceneManager::ForEachObject([&](Object& o) {
        for (const auto& c : o.Components())
            if (std::find(canvases.begin(), canvases.end(), c.get()) != canvases.end())
                ordered.push_back(static_cast<Canvas*>(c.get()));
    });
    canvases = std::move(ordered);
}

}  // namespace

float Canvas::ScaleFactor() const {
    if (Mode == RenderMode::WorldSpace) return 1;
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    // A disabled scaler counts as none. With a factor of 2, a screen 1920 px wide is 960 canvas
    // units wide in RootRect.
    return (scaler && scaler->Enabled()) ? scaler->ScaleFactor(ScreenSize()) : 1.0f;
}

UIRect Canvas::RootRect() const {
    if (Mode == RenderMode::ScreenSpaceOverlay) {
        const Vector2 size = ScreenSize() / ScaleFactor();
        return {0, 0, size.x, size.y};
    }
    const RectTransform* rect = GetComponent<RectTransform>();
    const Vector2 size = rect ? rect->SizeDelta : Vector2(100, 100);
    const Vector2 pivot = rect ? rect->Pivot : Vector2(0.5f);
    // Places the pivot at the local origin: a size of 100 x 100 with pivot 0.5 gives {-50, -50,
    // 100, 100}.
    return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
}

Matrix4 Canvas::CanvasToWorld() const {
    if (Mode == RenderMode::WorldSpace) return GetTransform().LocalToWorld();
    const float s = ScaleFactor();
    return glm::scale(Matrix4(1.0f), Vector3(s, s, 1));
}

render::Camera* Canvas::EventCamera() const {
    if (Mode == RenderMode::ScreenSpaceOverlay) return nullptr;
    // Still null for a world canvas when neither it nor the scene has a camera, so callers must
    // check.
    return WorldCamera ? WorldCamera.Get() : render::Camera::Main();
}

std::optional<Vector2> Canvas::ScreenToCanvasPoint(Vector2 screenPx) const {
    if (Mode == RenderMode::ScreenSpaceOverlay) return screenPx / ScaleFactor();
    const render::Camera* camera = EventCamera();
    // Must stop here: the overload below takes a null camera to mean a screen overlay and would
    // return a point for a world canvas nobody sees.
    if (!camera) return std::nullopt;
    return ScreenToCanvasPoint(screenPx, camera);
}

std::optional<Vector2> Canvas::ScreenToCanvasPoint(Vector2 screenPx, const render::Camera* camera) const {
    if (!camera) return screenPx / ScaleFactor();
    const render::Ray ray = camera->ScreenPointToRay(screenPx);
    return RayToCanvasPoint(ray.Origin, ray.Direction);
}

// Works in canvas space, where the canvas is the plane z = 0. The direction gets w = 0 so that the
// canvas's position does not shift it. An origin at z = -10 with direction z = 2 gives t = 5. A
// ray parallel to the plane or pointing away from it misses; a hit from behind counts, and the
// point may lie outside RootRect.
std::optional<Vector2> Canvas::RayToCanvasPoint(Vector3 origin, Vector3 direction) const {
    const Matrix4 toLocal = glm::inverse(CanvasToWorld());
    const Vector3 o = Vector3(toLocal * Vector4(origin, 1));
    const Vector3 d = Vector3(toLocal * Vector4(direction, 0));
    if (std::abs(d.z) < 1e-9f) return std::nullopt;
    const float t = -o.z / d.z;
    if (t < 0) return std::nullopt;
    const Vector3 hit = o + d * t;
    return Vector2(hit.x, hit.y);
}

void Canvas::OnEnable() {
    render::RenderRegistry<Canvas>::Add(this);
    CanvasRenderer::HookOverlay();
    // Hooks the camera at once instead of waiting for the next update.
    LateUpdate();
}

// The drawing hooks stay in place; they look up the canvases on each draw.
void Canvas::OnDisable() { render::RenderRegistry<Canvas>::Remove(this); }

void Canvas::LateUpdate() {
    // Runs on each update, which HookCamera allows for by ignoring a camera it already has. A
    // camera no longer used stays hooked, but draws only canvases that name it as their
    // EventCamera.
    if (render::Camera* camera = EventCamera()) CanvasRenderer::HookCamera(*camera);
}

void Canvas::Walk(const std::function<void(const CanvasElement&)>& visit) const {
    if (!GetObject().ActiveInHierarchy()) return;
    const Transform* parent = GetTransform().Parent();
    // Starts from the parent because WalkFrom adds the canvas object's own groups; starting at the
    // object would count them twice, turning an alpha of 0.5 into 0.25.
    const GroupState above = parent ? GroupState::Of(parent->GetObject()) : GroupState{};
    WalkFrom(GetObject(), RootRect(), NoClip, above, visit);
}

void Canvas::WalkFrom(Object& object, const UIRect& parentArea, const UIRect& clip, const GroupState& group,
                      const std::function<void(const CanvasElement&)>& visit) const {
    // One pass over the components finds everything the walk needs from this object.
    const RectTransform* rect = nullptr;
    const Mask* mask = nullptr;
    const Selectable* control = nullptr;
    GroupState state = group;
    GraphicList graphics;
    for (const auto& component : object.Components()) {
        Component* c = component.get();
        const unsigned roles = _roles.Of(*c);
        if (!roles) continue;
        // The first RectTransform and the first control count, but the last enabled mask.
        if (!rect && (roles & ComponentRoles::Rect)) rect = static_cast<const RectTransform*>(c);
        if (roles & ComponentRoles::Mask)
            if (const auto* m = static_cast<const Mask*>(c); m->Enabled()) mask = m;
        if (roles & ComponentRoles::Group) state.Add(*static_cast<const CanvasGroup*>(c));
        // Returns before the visit, so neither this object nor anything below it shows up in the
        // outer canvas's walk.
        if (c != this && (roles & ComponentRoles::Canvas)) return;  // a canvas of its own draws itself
        if (roles & ComponentRoles::Graphic) graphics.Add(static_cast<Graphic*>(c));
        if (!control && (roles & ComponentRoles::Selectable)) control = static_cast<const Selectable*>(c);
    }
    const bool isRoot = &object == &GetObject();
    // The root's area is already RootRect and must not be laid out again; an object without a
    // RectTransform takes its parent's area.
    const UIRect area = (isRoot || !rect) ? parentArea : rect->RectIn(parentArea);
    // Visited before the children, so their quads land on top. The clip is the one from above: a
    // mask does not cut its own object.
    visit({&object, area, clip, state, mask, graphics.View(), control});

    // Nested masks can only narrow the clip: one spanning 0 to 100 and a mask area spanning 50 to
    // 150 leave 50 to 100.
    const UIRect childClip = mask ? UIRect::Intersect(clip, area) : clip;
    for (Transform* child : object.GetTransform().Children())
        if (child->GetObject().ActiveInHierarchy()) WalkFrom(child->GetObject(), area, childClip, state, visit);
}

std::vector<UIQuad> Canvas::BuildQuads() const {
    std::vector<UIQuad> out;
    Walk([&](const CanvasElement& e) {
        if (e.Group.Alpha <= 0) return;
        // Hides only the mask's own object, ring included; its children are separate visits and
        // still draw.
        if (e.Mask && !e.Mask->ShowMaskGraphic) return;
        if (e.Control && e.Control->ShowsFocusRing()) {
            const float w = Selectable::FocusRingWidth;
            // Grows the area on all sides: with a ring width of 2, a 100 x 40 control gets a 104 x
            // 44 ring.
            const UIRect ring{e.Area.X - w, e.Area.Y - w, e.Area.Width + 2 * w, e.Area.Height + 2 * w};
            Color color = e.Control->Colors.FocusRing;
            color.a *= e.Group.Alpha;
            // Marks where the ring's quads begin, so that the clipping below leaves those of
            // earlier elements alone.
            const std::size_t first = out.size();
            AppendRoundedRect(out, ring, e.Control->FocusRingRadius(e.Area), color);
            const auto kept = std::remove_if(out.begin() + std::ptrdiff_t(first), out.end(),
                                             [&](UIQuad& q) { return !ClipQuad(q, e.Clip); });
            out.erase(kept, out.end());
        }
        for (const Graphic* graphic : e.Graphics) {
            if (!graphic->Enabled()) continue;
            // Takes each quad by value, so fading and clipping change only this copy.
            for (UIQuad quad : graphic->Geometry(e.Area)) {
                quad.Color.a *= e.Group.Alpha;
                if (ClipQuad(quad, e.Clip)) out.push_back(quad);
            }
        }
    });
    return out;
}

const std::vector<Canvas*>& Canvas::InDrawOrder() {
    // Sorted again only when a canvas comes or goes, changes its mode or sorting order, or an
    // object changes scene (which reorders ties); a steady frame just checks the keys.
    struct Sorted {
        std::vector<Canvas*> canvases;
        std::vector<DrawKey> keys;  // each canvas's key when sorted
        // Starting values no real count is expected to reach, so the first call sorts.
        std::uint64_t registryVersion = ~std::uint64_t(0), sceneOrderVersion = ~std::uint64_t(0);
    };
    static Sorted sorted;
    const auto unchanged = [](const Canvas* c, const DrawKey& key) {
        return c->Enabled() && c->GetObject().ActiveInHierarchy() && KeyOf(*c) == key;
    };
    // The versions are compared first, so the kept pointers are followed only while the registry
    // is the same as when they were stored.
    if (sorted.registryVersion == render::RenderRegistry<Canvas>::Version() &&
        sorted.sceneOrderVersion == Scene::OrderVersion() &&
        std::equal(sorted.canvases.begin(), sorted.canvases.end(), sorted.keys.begin(), unchanged))
        return sorted.canvases;

    // A reference to the kept list: the steps below rebuild in place what callers were handed
    // earlier.
    std::vector<Canvas*>& all = sorted.canvases;
    all = render::RenderRegistry<Canvas>::All();
    std::erase_if(all, [](const Canvas* c) { return !c->Enabled() || !c->GetObject().ActiveInHierarchy(); });
    const auto before = [](const Canvas* a, const Canvas* b) { return KeyOf(*a) < KeyOf(*b); };
    std::sort(all.begin(), all.end(), before);
    // After the sort equal keys are neighbours, so one pass finds a tie; only then is the search
    // through all scenes worth its cost.
    if (std::adjacent_find(all.begin(), all.end(), [](auto* a, auto* b) { return KeyOf(*a) == KeyOf(*b); }) != all.end()) {
        InSceneOrder(all);
        // InSceneOrder drops the order by key; a stable sort restores it and keeps scene order
        // among equals.
        std::stable_sort(all.begin(), all.end(), before);
    }
    sorted.keys.resize(all.size());
    std::transform(all.begin(), all.end(), sorted.keys.begin(), [](const Canvas* c) { return KeyOf(*c); });
    sorted.registryVersion = render::RenderRegistry<Canvas>::Version();
    sorted.sceneOrderVersion = Scene::OrderVersion();
    return all;
}

}  // namespace runtime::ui
