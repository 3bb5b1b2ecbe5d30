/*
 * Reduces the two screen-to-reference ratios to one scale.
 */
#include "runtime/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace runtime::ui {

float CanvasScaler::ScaleFactor(Vector2 screenSize) const {
    if (Mode == ScreenMatchMode::Expand)
        return std::min(screenSize.x / ReferenceResolution.x, screenSize.y / ReferenceResolution.y);
    // Twice the width and half the height give logs 1 and -1; blended at 0.5 they make 0, so scale
    // 1.
    const float logWidth = std::log2(screenSize.x / ReferenceResolution.x);
    const float logHeight = std::log2(screenSize.y / ReferenceResolution.y);
    return std::exp2(Lerp(logWidth, logHeight, MatchWidthOrHeight));
}

}  // namespace runtime::ui
