#pragma once
// A list box. Its object is the viewport: give it a Mask and a graphic that takes the pointer.
// Content, a child of it, spans the viewport's width; its active children stand top to bottom
// in sibling order, Padding from the ends and Spacing apart, each keeping its height
// (SizeDelta.y) and its horizontal placement. The offset moves the content up, between 0 and
// MaxOffset(): the wheel over the box and a drag on it change it, and a control inside that the
// keys or a controller focus is scrolled into view. When children come, go or change height,
// the first child in view keeps its place, so a row leaving above the view moves nothing seen.
// Indicator, if set, is a thin bar given the vertical anchors of the part in view, within its
// own parent (the track); it shows only while the content overhangs the viewport.
#include "runtime/core/Component.h"
#include "runtime/ui/PointerHandlers.h"

namespace runtime::ui {

class RectTransform;
class Selectable;

class ScrollView : public Component, public IScrollHandler, public IDragHandler {
public:
    Ref<RectTransform> Content;
    Ref<RectTransform> Indicator;
    float Padding = 20;     ///< canvas units above the first child and below the last
    float Spacing = 14;     ///< canvas units between children
    float WheelStep = 100;  ///< canvas units per wheel notch

    /// How far the content is moved up, canvas units.
    float Offset() const { return _offset; }
    /// Moves the content up by `offset` canvas units, clamped to [0, MaxOffset()].
    void SetOffset(float offset);
    /// How far the content reaches below the viewport at offset 0, canvas units (0 when it fits).
    float MaxOffset() const;
    /// Scrolls the least that shows `rect`, a part of the content, whole and Padding clear of the edges.
    void Reveal(const RectTransform& rect);

    void OnScroll(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

protected:
    /// After the frame's changes to the list: lays it out, keeps the anchor, follows the focus.
    void LateUpdate() override;

private:
    float ViewHeight() const;
    void LayOut();
    void FollowFocus();
    void PickAnchor();
    void ShowIndicator();

    float _offset = 0;
    float _contentHeight = 0;
    Ref<Object> _anchor;     // the first child in view when last laid out
    float _anchorTop = 0;    // its top then, canvas units below the content's top
    Ref<Selectable> _followed;  // the focus as last seen, and whether its ring was shown
    bool _ringShown = false;
};

}  // namespace runtime::ui
