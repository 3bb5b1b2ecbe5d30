/*
 * Turns each frame's pointer samples into handler calls on interface objects. Process passes the
 * samples in order to Step, which refreshes the hover path through Hover and Raycast, lets Buttons
 * compare the held state with the previous one, then sends the wheel. Each pointer keeps its state
 * in a slot of _pointers; its Over path, hit object first, is where press, click, drag and scroll
 * targets are chosen from. A pointer with no sample in a frame is released, sent its exits, and
 * its slot freed.
 */
#include "runtime/ui/PointerRouter.h"

#include "runtime/core/SceneManager.h"
#include "runtime/render/Camera.h"
#include "runtime/render/RenderRegistry.h"
#include "runtime/render/Screen.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/PointerHandlers.h"

#include <algorithm>
#include <glm/gtx/norm.hpp>

namespace runtime::ui {

namespace {

// Calls `call` on every live component of `object` that implements H.
template <class H, class F> void Send(Object* object, F call) {
    // Targets such as Press may be unset, so callers pass them on without testing.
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
    // Paths run from the hit object upwards, so the first match is the nearest handler.
    for (const Ref<Object>& o : path)
        if (o && Handles<H>(*o)) return o;
    return nullptr;
}

bool Contains(const std::vector<Ref<Object>>& path, const Object* o) {
    return std::any_of(path.begin(), path.end(), [&](const Ref<Object>& r) { return r.Get() == o; });
}

void PathToCanvas(const std::optional<RaycastHit>& hit, std::vector<Ref<Object>>& path) {
    // Clearing keeps the vector's storage for reuse. Without a hit the path stays empty, which
    // Hover treats as having left everything.
    path.clear();
    if (!hit) return;
    for (Transform* t = &hit->Target->GetTransform(); t; t = t->Parent()) {
        path.emplace_back(&t->GetObject());
        if (&t->GetObject() == &hit->Canvas->GetObject()) break;
    }
}

// Among canvases, a higher key is in front: screen canvases over world ones, then sorting
// order, then (world canvases) the nearer hit.
struct FrontKey {
    // Members compare in declaration order: an overlay canvas with order 0, {1, 0, 0}, beats a
    // world canvas with order 5 at distance 2, {0, 5, -2}. Distance is negated so that nearer
    // compares greater.
    int Overlay, Order;
    float NegDistance;
    auto operator<=>(const FrontKey&) const = default;
};

struct CanvasHit {
    Canvas* canvas;
    Vector2 point;
    std::optional<RaycastHit> hit;
};

std::optional<RaycastHit> HitInCanvas(Canvas& canvas, Vector2 point) {
    CanvasHit search{&canvas, point, std::nullopt};
    // One captured pointer keeps the visitor inside std::function's own storage: no allocation.
    canvas.Walk([s = &search](const CanvasElement& e) {
        if (!e.Group.BlocksRaycasts || !e.Area.Contains(s->point) || !e.Clip.Contains(s->point)) return;
        // Each match overwrites the one before, so the last graphic visited wins.
        for (Graphic* g : e.Graphics)
            if (g->Enabled() && g->RaycastTarget) s->hit = RaycastHit{g, s->canvas, s->point};
    });
    return search.hit;
}

// Which of two canvases comes first among the scenes' objects (draw order between equals).
bool EarlierInScene(const Canvas* a, const Canvas* b) {
    struct Search {
        const Object* a;
        const Object* b;
        const Object* first = nullptr;
    } search{&a->GetObject(), &b->GetObject()};
    // Whichever of the two objects the walk meets first is recorded; later ones leave it alone.
    SceneManager::ForEachObject([s = &search](Object& o) {
        if (!s->first && (&o == s->a || &o == s->b)) s->first = &o;
    });
    return search.first == search.a;
}

}  // namespace

std::optional<RaycastHit> PointerRouter::Raycast(Vector2 screenPx) {
    // Walks the live list in place rather than a sorted copy: a cast must not allocate.
    std::optional<RaycastHit> best;
    FrontKey bestKey{};
    const Canvas* bestCanvas = nullptr;
    for (Canvas* canvas : render::RenderRegistry<Canvas>::All()) {
        if (!canvas->Enabled() || !canvas->GetObject().ActiveInHierarchy()) continue;
        const auto point = canvas->ScreenToCanvasPoint(screenPx);
        if (!point) continue;
        const auto hit = HitInCanvas(*canvas, *point);
        if (!hit) continue;
        // Stays 0 for a canvas without an event camera, so such canvases are told apart by order
        // and scene position.
        float distance = 0;
        if (const render::Camera* camera = canvas->EventCamera()) {
            const Vector3 world = Vector3(canvas->CanvasToWorld() * Vector4(point->x, point->y, 0, 1));
            distance = glm::length(world - camera->GetTransform().Position());
        }
        const FrontKey key{canvas->Mode == RenderMode::ScreenSpaceOverlay, canvas->SortingOrder, -distance};
        // Between equal canvases the first in the scenes wins, as in draw order.
        if (!best || bestKey < key || (key == bestKey && EarlierInScene(canvas, bestCanvas))) {
            best = hit;
            bestKey = key;
            bestCanvas = canvas;
        }
    }
    return best;
}

PointerRouter::PointerState* PointerRouter::Slot(int id) {
    // A free slot is taken only after the whole array has been searched, since the id may already
    // sit in a later one. With every slot in use a new pointer gets nullptr and Process skips its
    // sample.
    PointerState* free = nullptr;
    for (PointerState& p : _pointers) {
        if (p.InUse && p.Data.PointerId == id) return &p;
        if (!p.InUse && !free) free = &p;
    }
    if (!free) return nullptr;
    free->InUse = true;
    // Over and the press targets need no reset here: Process and Release emptied them when the
    // slot was last freed.
    free->Data = PointerEventData{};
    free->Data.PointerId = id;
    free->Seen = free->Down = free->Scrolled = false;
    return free;
}

const PointerRouter::PointerState* PointerRouter::Find(int id) const {
    for (const PointerState& p : _pointers)
        if (p.InUse && p.Data.PointerId == id) return &p;
    return nullptr;
}

Object* PointerRouter::Hovered(int id) const {
    const PointerState* p = Find(id);
    return (!p || p->Over.empty()) ? nullptr : p->Over.front().Get();
}

bool PointerRouter::ViewMoved() {
    // Lists the screen size and the matrices of each enabled canvas that has an event camera, then
    // compares with the previous frame's list. A canvas joining or leaving changes the length,
    // which also counts as a move.
    _viewsNow.clear();
    Matrix4 screen(0.0f);  // the screen's size, kept in a matrix beside the others
    screen[0][0] = float(render::Screen::Width());
    screen[0][1] = float(render::Screen::Height());
    _viewsNow.push_back(screen);
    for (Canvas* canvas : render::RenderRegistry<Canvas>::All()) {
        const render::Camera* camera = canvas->Enabled() ? canvas->EventCamera() : nullptr;
        if (!camera) continue;
        _viewsNow.push_back(canvas->CanvasToWorld());
        _viewsNow.push_back(camera->GetTransform().LocalToWorld());
    }
    const bool moved = _viewsNow != _views;
    std::swap(_views, _viewsNow);
    return moved;
}

void PointerRouter::Process(std::span<const PointerSample> samples) {
    // Taken once, before the samples, because Step consults it for each of them.
    _viewMoved = ViewMoved();
    for (PointerState& p : _pointers) p.Present = false;
    for (const PointerSample& sample : samples)
        if (PointerState* p = Slot(sample.Id)) {
            p->Present = true;
            Step(*p, sample);
        }
    for (PointerState& p : _pointers) {
        if (!p.InUse || p.Present) continue;
        // Must run before Over is cleared, because Release checks that path for the click: a
        // finger that vanishes while over the control it pressed still clicks it.
        Release(p);
        for (const Ref<Object>& o : p.Over)
            Send<IPointerExitHandler>(o.Get(), [&](auto& h) { h.OnPointerExit(p.Data); });
        p.Over.clear();
        p.InUse = false;
    }
}

void PointerRouter::Hover(PointerState& state, Vector2 position) {
    ++_raycasts;
    PathToCanvas(Raycast(position), _path);
    PointerEventData& data = state.Data;
    data.PointerEnter = _path.empty() ? Ref<Object>() : _path.front();
    // Exits go out before enters, and an object on both paths gets neither: moving between two
    // buttons of one panel sends the panel nothing.
    for (const Ref<Object>& o : state.Over)
        if (o && !Contains(_path, o.Get())) Send<IPointerExitHandler>(o.Get(), [&](auto& h) { h.OnPointerExit(data); });
    for (const Ref<Object>& o : _path)
        if (!Contains(state.Over, o.Get())) Send<IPointerEnterHandler>(o.Get(), [&](auto& h) { h.OnPointerEnter(data); });
    // The old path becomes the scratch buffer for the next cast, so both vectors keep their
    // storage.
    std::swap(state.Over, _path);
}

void PointerRouter::Step(PointerState& state, const PointerSample& sample) {
    PointerEventData& data = state.Data;
    // Worked out before the stored position is overwritten. A pointer's first sample is never
    // still, as Seen is false. Scrolled dates from the previous sample, so the cast after a wheel
    // turn finds what the scrolling brought under the pointer.
    const bool still = state.Seen && sample.Position == data.Position && sample.Down == state.Down && !_viewMoved &&
                       !state.Scrolled;
    data.Delta = state.Seen ? sample.Position - data.Position : Vector2(0, 0);
    data.ScrollDelta = sample.Scroll;
    state.Seen = true;
    data.Position = sample.Position;
    if (!still) {  // else what it is over stays as it was
        Hover(state, sample.Position);
        // Runs after Hover, so presses and clicks are judged by what lies under this sample's
        // position.
        Buttons(state, sample.Down);
    }
    state.Scrolled = sample.Scroll != 0;
    if (state.Scrolled) Send<IScrollHandler>(FirstHandler<IScrollHandler>(state.Over).Get(), [&](auto& h) { h.OnScroll(data); });
}

void PointerRouter::Buttons(PointerState& state, bool down) {
    PointerEventData& data = state.Data;
    if (down && !state.Down) {
        state.Down = true;
        data.PressPosition = data.Position;
        data.Dragging = false;
        // The three targets are chosen at the press and held until release, even if the pointer
        // wanders off them.
        state.Press = FirstHandler<IPointerDownHandler>(state.Over);
        state.Click = FirstHandler<IPointerClickHandler>(state.Over);
        state.Drag = FirstHandler<IDragHandler>(state.Over);
        // With no down handler on the path, the click handler is reported as the pressed object,
        // though it gets no down event.
        data.PointerPress = state.Press ? state.Press : state.Click;
        Send<IPointerDownHandler>(state.Press.Get(), [&](auto& h) { h.OnPointerDown(data); });
    } else if (down && data.Delta != Vector2(0, 0) && state.Drag && DragStarts(state)) {
        data.Dragging = true;
        Send<IDragHandler>(state.Drag.Get(), [&](auto& h) { h.OnDrag(data); });
    } else if (!down && state.Down) {
        Release(state);
    }
}

bool PointerRouter::DragStarts(PointerState& state) {
    PointerEventData& data = state.Data;
    // The control that drags itself (a slider) follows from the first pixel.
    if (data.Dragging || state.Drag == state.Press) return true;
    // Squared lengths avoid a square root. A press at (100, 100) that reaches (106, 108) gives 36
    // + 64 = 100, not below 10 * 10, so the drag starts with a Delta of (6, 8).
    if (glm::distance2(data.Position, data.PressPosition) < DragThreshold * DragThreshold) return false;
    Send<IPointerUpHandler>(state.Press.Get(), [&](auto& h) { h.OnPointerUp(data); });
    // Dropping Click means no click follows at release. Drag stays set, and Buttons then sets
    // Dragging, so later moves skip the threshold.
    state.Press = state.Click = nullptr;
    data.PointerPress = nullptr;
    data.Delta = data.Position - data.PressPosition;  // the way held back, so the list keeps under the finger
    return true;
}

void PointerRouter::Release(PointerState& state) {
    PointerEventData& data = state.Data;
    if (state.Down) {
        // Up goes to the pressed object wherever the pointer is now; the click, sent after it,
        // also needs its target to be on the current path.
        Send<IPointerUpHandler>(state.Press.Get(), [&](auto& h) { h.OnPointerUp(data); });
        if (state.Click && Contains(state.Over, state.Click.Get()))
            Send<IPointerClickHandler>(state.Click.Get(), [&](auto& h) { h.OnPointerClick(data); });
    }
    // Reset after the events, so up and click handlers can still read Dragging and PointerPress.
    state.Down = false;
    data.Dragging = false;
    state.Press = state.Click = state.Drag = nullptr;
    data.PointerPress = nullptr;
}

}  // namespace runtime::ui
