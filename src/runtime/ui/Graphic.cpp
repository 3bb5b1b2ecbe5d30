/*
 * Rebuilds a graphic's quads lazily: the setters only mark them stale, and Geometry calls Populate
 * at the next request.
 */
#include "runtime/ui/Graphic.h"

namespace runtime::ui {

void Graphic::SetColor(Color color) {
    _color = color;
    SetVerticesDirty();
}

void Graphic::SetTint(Color tint) {
    _tint = tint;
    SetVerticesDirty();
}

const std::vector<UIQuad>& Graphic::Geometry(const UIRect& area) const {
    if (_dirty || !(area == _builtFor)) {
        _quads.clear();
        // Multiplied channel by channel, so a tint alpha of 0.5 halves the opacity.
        const Color c{_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a};
        Populate(_quads, area, c);
        _builtFor = area;
        _dirty = false;
        ++_rebuilds;
    }
    return _quads;
}

}  // namespace runtime::ui
