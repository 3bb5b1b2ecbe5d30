#pragma once
// The rectangle of an interface element, placed inside its parent's rectangle by anchors
// (fractions of the parent), a pivot (fraction of itself) and offsets in canvas units.
// Positions of interface objects come from here; their Transform's position is not used.
#include "runtime/core/Component.h"
#include "runtime/ui/UIRect.h"

namespace runtime::ui {

class Canvas;

class RectTransform : public Component {
public:
    Vector2 AnchorMin{0.5f, 0.5f};        ///< fraction of the parent rect
    Vector2 AnchorMax{0.5f, 0.5f};        ///< fraction of the parent rect
    Vector2 Pivot{0.5f, 0.5f};            ///< fraction of this rect
    Vector2 AnchoredPosition{0, 0};       ///< pivot relative to the anchor point, canvas units
    Vector2 SizeDelta{100, 100};          ///< size beyond the anchors' span, canvas units

    /// Stretches to the anchors with these corner offsets (min: bottom-left, max: top-right).
    void SetOffsets(Vector2 offsetMin, Vector2 offsetMax);
    Vector2 OffsetMin() const { return AnchoredPosition - SizeDelta * Pivot; }
    Vector2 OffsetMax() const { return AnchoredPosition + SizeDelta * (Vector2(1) - Pivot); }
    /// Anchors, pivot and offsets in one call.
    void Place(Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin, Vector2 offsetMax, Vector2 pivot = {0.5f, 0.5f});

    /// The rectangle in its canvas's units; a root canvas's own rect comes from the canvas.
    UIRect CanvasRect() const;
    /// The rectangle inside a parent rectangle `parent`.
    UIRect RectIn(const UIRect& parent) const;
    /// The nearest RectTransform above this one, or nullptr.
    RectTransform* ParentRect() const;
    Canvas* GetCanvas() const;
};

}  // namespace runtime::ui
