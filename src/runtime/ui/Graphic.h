#pragma once
// Base of everything drawn on a canvas. A graphic turns its rect into quads; the quads are
// kept until the rect changes or SetVerticesDirty() is called, so a still interface costs
// nothing to rebuild.
#include "runtime/core/Component.h"
#include "runtime/ui/UIQuad.h"

#include <vector>

namespace runtime::ui {

class Graphic : public Component {
public:
    /// Whether the pointer can hit this graphic.
    bool RaycastTarget = true;

    Color GetColor() const { return _color; }
    void SetColor(Color color);
    /// The tint a control lays over the colour (its normal/hover/pressed/disabled colour).
    Color GetTint() const { return _tint; }
    void SetTint(Color tint);
    /// Asks for the quads to be made again before the next draw.
    void SetVerticesDirty() { _dirty = true; }
    /// How many times the quads have been made (to tell a redraw from a cached draw).
    int RebuildCount() const { return _rebuilds; }

    /// The quads for `area` (canvas units), colour and tint applied.
    const std::vector<UIQuad>& Geometry(const UIRect& area) const;

protected:
    /// Appends the quads that fill `area` in `color`.
    virtual void Populate(std::vector<UIQuad>& out, const UIRect& area, Color color) const = 0;

private:
    Color _color;
    Color _tint;
    mutable std::vector<UIQuad> _quads;
    mutable UIRect _builtFor;
    mutable bool _dirty = true;
    mutable int _rebuilds = 0;
};

}  // namespace runtime::ui
