/*
 * Resolves anchors, pivot and offsets into a rectangle, climbing through the parents until an
 * object with its own Canvas supplies the root rectangle.
 */
#include "runtime/ui/RectTransform.h"

#include "runtime/ui/Canvas.h"

namespace runtime::ui {

void RectTransform::SetOffsets(Vector2 offsetMin, Vector2 offsetMax) {
    SizeDelta = offsetMax - offsetMin;
    // Uses Pivot, so it must be set beforehand, as Place does. Offsets (10, 10) and (110, 60) with
    // a centred pivot give size (100, 50) and position (60, 35).
    AnchoredPosition = offsetMin + SizeDelta * Pivot;
}

void RectTransform::Place(Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin, Vector2 offsetMax, Vector2 pivot) {
    AnchorMin = anchorMin;
    AnchorMax = anchorMax;
    Pivot = pivot;
    SetOffsets(offsetMin, offsetMax);
}

UIRect RectTransform::RectIn(const UIRect& parent) const {
    // In a parent spanning 0 to 200, anchors 0 and 1 with offsets 10 and -10 give 10 to 190.
    const Vector2 anchorLo = parent.Min() + parent.Size() * AnchorMin;
    const Vector2 anchorHi = parent.Min() + parent.Size() * AnchorMax;
    return UIRect::FromMinMax(anchorLo + OffsetMin(), anchorHi + OffsetMax());
}

RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = GetTransform().Parent();
    return parent ? parent->GetObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::GetCanvas() const { return GetObject().GetComponentInParent<Canvas>(); }

UIRect RectTransform::CanvasRect() const {
    if (const Canvas* own = GetComponent<Canvas>()) return own->RootRect();
    const RectTransform* parent = ParentRect();
    return parent ? RectIn(parent->CanvasRect()) : RectIn({});
}

}  // namespace runtime::ui
