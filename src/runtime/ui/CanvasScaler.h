#pragma once
// Scales a screen canvas so that a layout made for `ReferenceResolution` fits any screen:
// MatchWidthOrHeight 0 keeps the width, 1 the height, in between blends them logarithmically.
#include "runtime/core/Component.h"

namespace runtime::ui {

class CanvasScaler : public Component {
public:
    Vector2 ReferenceResolution{1920, 1080};  ///< px
    float MatchWidthOrHeight = 0.5f;          ///< 0 width .. 1 height

    /// Screen px per canvas unit on a screen of this size (px).
    float ScaleFactor(Vector2 screenSize) const;
};

}  // namespace runtime::ui
