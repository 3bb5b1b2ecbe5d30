#pragma once
// Scales a screen canvas so that a layout made for `ReferenceResolution` fits any screen.
// MatchWidthOrHeight: 0 keeps the width, 1 the height, in between blends them logarithmically.
// Expand: the canvas is the reference size or larger in both directions, so a layout made for it
// never overlaps itself on a screen of another shape.
#include "runtime/core/Component.h"

namespace runtime::ui {

enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

class CanvasScaler : public Component {
public:
    Vector2 ReferenceResolution{1920, 1080};  ///< px
    ScreenMatchMode Mode = ScreenMatchMode::MatchWidthOrHeight;
    float MatchWidthOrHeight = 0.5f;          ///< 0 width .. 1 height

    /// Screen px per canvas unit on a screen of this size (px).
    float ScaleFactor(Vector2 screenSize) const;
};

}  // namespace runtime::ui
