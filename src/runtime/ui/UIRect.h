#pragma once
// An axis-aligned rectangle in canvas units (origin bottom-left, y up).
#include "runtime/core/Math.h"

#include <algorithm>

namespace runtime::ui {

struct UIRect {
    float X = 0, Y = 0, Width = 0, Height = 0;

    Vector2 Min() const { return {X, Y}; }
    Vector2 Max() const { return {X + Width, Y + Height}; }
    Vector2 Size() const { return {Width, Height}; }
    Vector2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= X && p.y >= Y && p.x <= X + Width && p.y <= Y + Height; }
    bool Empty() const { return Width <= 0 || Height <= 0; }
    bool operator==(const UIRect&) const = default;

    static UIRect FromMinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    /// The overlap of both; empty (zero size) when they do not overlap.
    static UIRect Intersect(const UIRect& a, const UIRect& b) {
        const Vector2 lo = glm::max(a.Min(), b.Min());
        const Vector2 hi = glm::max(lo, glm::min(a.Max(), b.Max()));
        return FromMinMax(lo, hi);
    }
};

}  // namespace runtime::ui
