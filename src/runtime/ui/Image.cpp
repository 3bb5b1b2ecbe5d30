#include "runtime/ui/Image.h"

#include <algorithm>

namespace runtime::ui {

namespace {

// Middle of the disc texture: fully opaque, used for the straight parts of a rounded rect.
constexpr UIRect DiscInside{0.5f, 0.5f, 0, 0};

void RoundedRect(std::vector<UIQuad>& out, const UIRect& a, float r, Color color) {
    auto add = [&](UIRect area, UIRect uv) { out.push_back({area, uv, color, QuadFill::Corner, nullptr}); };
    const float innerW = a.Width - 2 * r, innerH = a.Height - 2 * r;
    const float right = a.X + a.Width - r, top = a.Y + a.Height - r;
    add({a.X, a.Y, r, r}, {0, 0, 0.5f, 0.5f});
    add({right, a.Y, r, r}, {0.5f, 0, 0.5f, 0.5f});
    add({a.X, top, r, r}, {0, 0.5f, 0.5f, 0.5f});
    add({right, top, r, r}, {0.5f, 0.5f, 0.5f, 0.5f});
    if (innerW > 0) {
        add({a.X + r, a.Y, innerW, r}, DiscInside);
        add({a.X + r, top, innerW, r}, DiscInside);
    }
    if (innerH > 0) add({a.X, a.Y + r, a.Width, innerH}, DiscInside);
}

}  // namespace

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
    const float radius = _pixelsPerUnitMultiplier > 0 ? _cornerRadius / _pixelsPerUnitMultiplier : 0;
    const float r = std::min({radius, area.Width * 0.5f, area.Height * 0.5f});
    const std::size_t first = out.size();
    if (r > 0) RoundedRect(out, area, r, color);
    else out.push_back({area, {0, 0, 1, 1}, color, QuadFill::Solid, nullptr});
    if (Type != ImageType::Filled) return;

    // The fill cuts the finished shape, so a rounded bar keeps its rounded ends.
    const float shown = area.Width * _fillAmount;
    const UIRect keep = Origin == FillOrigin::Left ? UIRect{area.X, area.Y, shown, area.Height}
                                                   : UIRect{area.X + area.Width - shown, area.Y, shown, area.Height};
    std::vector<UIQuad> cut;
    for (std::size_t i = first; i < out.size(); ++i)
        if (UIQuad q = out[i]; ClipQuad(q, keep)) cut.push_back(q);
    out.resize(first);
    out.insert(out.end(), cut.begin(), cut.end());
}

}  // namespace runtime::ui
