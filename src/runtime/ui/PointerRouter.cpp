#include "runtime/ui/PointerRouter.h"

#include "runtime/render/Camera.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/PointerHandlers.h"

#include <algorithm>
#include <glm/gtx/norm.hpp>

namespace runtime::ui {

namespace {

// Calls `call` on every live component of `object` that implements H.
template <class H, class F> void Send(Object* object, F call) {
    if (!object) return;
    for (const auto& c : object->Components())
        if (H* h = dynamic_cast<H*>(c.get()); h && c->IsActiveAndEnabled()) Log::Guarded("ui", [&] { call(*h); });
}

template <class H> bool Handles(const Object& object) {
    for (const auto& c : object.Components())
        if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return true;
    return false;
}

template <class H> Ref<Object> FirstHandler(const std::vector<Ref<Object>>& path) {
    for (const Ref<Object>& o : path)
        if (o && Handles<H>(*o)) return o;
    return nullptr;
}

bool Contains(const std::vector<Ref<Object>>& path, const Object* o) {
    return std::any_of(path.begin(), path.end(), [&](const Ref<Object>& r) { return r.Get() == o; });
}

std::vector<Ref<Object>> PathToCanvas(const std::optional<RaycastHit>& hit) {
    std::vector<Ref<Object>> path;
    if (!hit) return path;
    for (Transform* t = &hit->Target->GetTransform(); t; t = t->Parent()) {
        path.emplace_back(&t->GetObject());
        if (&t->GetObject() == &hit->Canvas->GetObject()) break;
    }
    return path;
}

// Among canvases, a higher key is in front: screen canvases over world ones, then sorting
// order, then (world canvases) the nearer hit.
struct FrontKey {
    int Overlay, Order;
    float NegDistance;
    auto operator<=>(const FrontKey&) const = default;
};

std::optional<RaycastHit> HitInCanvas(Canvas& canvas, Vector2 point) {
    std::optional<RaycastHit> hit;
    canvas.Walk([&](const CanvasElement& e) {
        if (!e.Group.BlocksRaycasts || !e.Area.Contains(point) || !e.Clip.Contains(point)) return;
        for (Graphic* g : e.Graphics)
            if (g->Enabled() && g->RaycastTarget) hit = RaycastHit{g, &canvas, point};
    });
    return hit;
}

}  // namespace

std::optional<RaycastHit> PointerRouter::Raycast(Vector2 screenPx) {
    std::optional<RaycastHit> best;
    FrontKey bestKey{};
    for (Canvas* canvas : Canvas::InDrawOrder()) {
        const auto point = canvas->ScreenToCanvasPoint(screenPx);
        if (!point) continue;
        const auto hit = HitInCanvas(*canvas, *point);
        if (!hit) continue;
        float distance = 0;
        if (const render::Camera* camera = canvas->EventCamera()) {
            const Vector3 world = Vector3(canvas->CanvasToWorld() * Vector4(point->x, point->y, 0, 1));
            distance = glm::length(world - camera->GetTransform().Position());
        }
        const FrontKey key{canvas->Mode == RenderMode::ScreenSpaceOverlay, canvas->SortingOrder, -distance};
        if (!best || bestKey < key) {
            best = hit;
            bestKey = key;
        }
    }
    return best;
}

Object* PointerRouter::Hovered(int id) const {
    const auto it = _pointers.find(id);
    return (it == _pointers.end() || it->second.Over.empty()) ? nullptr : it->second.Over.front().Get();
}

void PointerRouter::Process(std::span<const PointerSample> samples) {
    for (const PointerSample& sample : samples) Step(_pointers[sample.Id], sample);
    for (auto it = _pointers.begin(); it != _pointers.end();) {
        const bool present = std::any_of(samples.begin(), samples.end(), [&](const PointerSample& s) { return s.Id == it->first; });
        if (present) {
            ++it;
            continue;
        }
        Release(it->second);
        for (const Ref<Object>& o : it->second.Over)
            Send<IPointerExitHandler>(o.Get(), [&](auto& h) { h.OnPointerExit(it->second.Data); });
        it = _pointers.erase(it);
    }
}

void PointerRouter::Step(PointerState& state, const PointerSample& sample) {
    PointerEventData& data = state.Data;
    data.PointerId = sample.Id;
    data.Delta = state.Seen ? sample.Position - data.Position : Vector2(0, 0);
    state.Seen = true;
    data.Position = sample.Position;

    std::vector<Ref<Object>> over = PathToCanvas(Raycast(sample.Position));
    data.PointerEnter = over.empty() ? Ref<Object>() : over.front();
    for (const Ref<Object>& o : state.Over)
        if (o && !Contains(over, o.Get())) Send<IPointerExitHandler>(o.Get(), [&](auto& h) { h.OnPointerExit(data); });
    for (const Ref<Object>& o : over)
        if (!Contains(state.Over, o.Get())) Send<IPointerEnterHandler>(o.Get(), [&](auto& h) { h.OnPointerEnter(data); });
    state.Over = std::move(over);

    if (sample.Down && !state.Down) {
        state.Down = true;
        data.PressPosition = sample.Position;
        data.Dragging = false;
        state.Press = FirstHandler<IPointerDownHandler>(state.Over);
        state.Click = FirstHandler<IPointerClickHandler>(state.Over);
        state.Drag = FirstHandler<IDragHandler>(state.Over);
        data.PointerPress = state.Press ? state.Press : state.Click;
        Send<IPointerDownHandler>(state.Press.Get(), [&](auto& h) { h.OnPointerDown(data); });
    } else if (sample.Down && data.Delta != Vector2(0, 0) && state.Drag) {
        data.Dragging = true;
        Send<IDragHandler>(state.Drag.Get(), [&](auto& h) { h.OnDrag(data); });
    } else if (!sample.Down && state.Down) {
        Release(state);
    }
}

void PointerRouter::Release(PointerState& state) {
    PointerEventData& data = state.Data;
    if (state.Down) {
        Send<IPointerUpHandler>(state.Press.Get(), [&](auto& h) { h.OnPointerUp(data); });
        if (state.Click && Contains(state.Over, state.Click.Get()))
            Send<IPointerClickHandler>(state.Click.Get(), [&](auto& h) { h.OnPointerClick(data); });
    }
    state.Down = false;
    data.Dragging = false;
    state.Press = state.Click = state.Drag = nullptr;
    data.PointerPress = nullptr;
}

}  // namespace runtime::ui
