#include "runtime/ui/ScrollView.h"

#include "runtime/core/Object.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Selectable.h"

#include <algorithm>
#include <optional>

namespace runtime::ui {

namespace {

// Calls `visit(child, rect)` for each child of the content that takes a place in the list.
template <class F> void ForEachRow(const RectTransform& content, F visit) {
    for (Transform* t : content.GetTransform().Children()) {
        Object& child = t->GetObject();
        RectTransform* rect = child.GetComponent<RectTransform>();
        if (rect && child.ActiveSelf() && !child.IsDestroying()) visit(child, *rect);
    }
}

}  // namespace

float ScrollView::ViewHeight() const {
    const RectTransform* rect = GetComponent<RectTransform>();
    return rect ? rect->CanvasRect().Height : 0;
}

float ScrollView::MaxOffset() const { return std::max(0.0f, _contentHeight - ViewHeight()); }

void ScrollView::SetOffset(float offset) {
    _offset = std::clamp(offset, 0.0f, MaxOffset());
    if (!Content) return;
    Content->Place({0, 1}, {1, 1}, {0, _offset - _contentHeight}, {0, _offset}, {0.5f, 1});
    ShowIndicator();
}

void ScrollView::ShowIndicator() {
    if (!Indicator) return;
    const bool more = MaxOffset() > 0;
    Indicator->GetObject().SetActive(more);
    if (!more) return;
    Indicator->AnchorMax.y = 1 - _offset / _contentHeight;
    Indicator->AnchorMin.y = 1 - (_offset + ViewHeight()) / _contentHeight;
    Indicator->SetOffsets({Indicator->OffsetMin().x, 0}, {Indicator->OffsetMax().x, 0});
}

void ScrollView::Reveal(const RectTransform& rect) {
    if (!Content) return;
    const UIRect area = rect.CanvasRect();
    // Measured from the content's top, which the offset moves along with the rect.
    const float top = Content->CanvasRect().Max().y - area.Max().y;
    const float bottom = top + area.Height;
    const float lowest = bottom + Padding - ViewHeight();  // the least offset that shows its bottom
    SetOffset(std::min(std::max(_offset, lowest), top - Padding));  // its top wins when it is too tall
}

void ScrollView::OnScroll(const PointerEventData& data) { SetOffset(_offset - data.ScrollDelta * WheelStep); }

void ScrollView::OnDrag(const PointerEventData& data) {
    const Canvas* canvas = GetObject().GetComponentInParent<Canvas>();
    if (!canvas) return;
    // Through the canvas, so a world canvas seen at a slant follows the finger too.
    const auto now = canvas->ScreenToCanvasPoint(data.Position);
    const auto before = canvas->ScreenToCanvasPoint(data.Position - data.Delta);
    if (now && before) SetOffset(_offset + now->y - before->y);
}

void ScrollView::LateUpdate() {
    if (!Content) return;
    LayOut();
    FollowFocus();
    SetOffset(_offset);
    PickAnchor();
}

void ScrollView::LayOut() {
    float top = Padding;
    std::optional<float> anchorTop;
    bool any = false;
    ForEachRow(*Content, [&](const Object& child, RectTransform& rect) {
        if (&child == _anchor.Get()) anchorTop = top;
        rect.AnchorMin.y = rect.AnchorMax.y = rect.Pivot.y = 1;
        rect.AnchoredPosition.y = -top;
        top += rect.SizeDelta.y + Spacing;
        any = true;
    });
    _contentHeight = any ? top - Spacing + Padding : 0;
    // Rows that came, went or grew above the first one in view moved it: the view moves with it.
    if (anchorTop) _offset += *anchorTop - _anchorTop;
}

// Keys or a controller that put the focus on a control of the list want to see it; a pointer
// press that did stays where the pointer is.
void ScrollView::FollowFocus() {
    EventSystem* events = EventSystem::Current();
    Selectable* focused = events ? events->Focus().Selected() : nullptr;
    const bool ring = events && events->Focus().RingShown();
    if (focused == _followed.Get() && ring == _ringShown) return;
    _followed = focused;
    _ringShown = ring;
    if (!focused || !ring || !focused->GetTransform().IsChildOf(Content->GetTransform())) return;
    if (const RectTransform* rect = focused->GetComponent<RectTransform>()) Reveal(*rect);
}

void ScrollView::PickAnchor() {
    _anchor = nullptr;
    ForEachRow(*Content, [&](Object& child, const RectTransform& rect) {
        const float top = -rect.AnchoredPosition.y;
        if (_anchor || top + rect.SizeDelta.y <= _offset) return;
        _anchor = &child;
        _anchorTop = top;
    });
}

}  // namespace runtime::ui
