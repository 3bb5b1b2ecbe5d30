/*
 * Cuts a rounded rectangle into quads that do not overlap, so a translucent colour is not blended
 * twice: four corner squares showing a quarter of the disc each, then up to three bands sampling
 * its opaque middle.
 */
#include "runtime/ui/RoundedRect.h"

#include <algorithm>

namespace runtime::ui {

namespace {

// Middle of the disc texture: fully opaque, used for the straight parts of a rounded rect.
constexpr UIRect DiscInside{0.5f, 0.5f, 0, 0};

}  // namespace

void AppendRoundedRect(std::vector<UIQuad>& out, const UIRect& a, float radius, Color color) {
    const float r = std::min({radius, a.Width * 0.5f, a.Height * 0.5f});
    if (r <= 0) {
        out.push_back({a, {0, 0, 1, 1}, color, QuadFill::Solid, nullptr});
        return;
    }
    auto add = [&](UIRect area, UIRect uv) { out.push_back({area, uv, color, QuadFill::Corner, nullptr}); };
    // A 100 by 40 area with radius 30 gets r = 20, so innerW is 60, innerH is 0 and the middle
    // band is dropped.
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

}  // namespace runtime::ui
