/*
 * Draws a plain or rounded rectangle and, when Filled, trims the finished quads to the shown share
 * of the width.
 */
#include "runtime/ui/Image.h"

#include "runtime/ui/RoundedRect.h"

#include <algorithm>

namespace runtime::ui {

void Image::SetFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
    SetVerticesDirty();
}

void Image::SetCornerRadius(float units) {
    _cornerRadius = units;
    SetVerticesDirty();
}

void Image::Populate(std::vector<UIQuad>& out, const UIRect& area, Color color) const {
    if (area.Empty()) return;
    // A multiplier of 0 or less gives square corners instead of dividing by it.
    const float radius = _pixelsPerUnitMultiplier > 0 ? _cornerRadius / _pixelsPerUnitMultiplier : 0;
    // The caller's vector may already hold quads; only those from this index on are cut below.
    const std::size_t first = out.size();
    AppendRoundedRect(out, area, radius, color);
    if (Type != ImageType::Filled) return;

    // The fill cuts the finished shape, so a rounded bar keeps its rounded ends.
    const float shown = area.Width * _fillAmount;
    // With X 10, width 200 and amount 0.25, Left keeps 10 to 60 and Right keeps 160 to 210.
    const UIRect keep = Origin == FillOrigin::Left ? UIRect{area.X, area.Y, shown, area.Height}
                                                   : UIRect{area.X + area.Width - shown, area.Y, shown, area.Height};
    std::vector<UIQuad> cut;
    for (std::size_t i = first; i < out.size(); ++i)
        if (UIQuad q = out[i]; ClipQuad(q, keep)) cut.push_back(q);
    out.resize(first);
    out.insert(out.end(), cut.begin(), cut.end());
}

}  // namespace runtime::ui
