#pragma once
// Clips everything below its object to its rectangle (the mask's own graphic is not clipped).
// Turning it off and on again is how callers make it rebuild.
#include "runtime/core/Component.h"

namespace runtime::ui {

class Mask : public Component {
public:
    /// Whether the mask object's own graphic is drawn.
    bool ShowMaskGraphic = true;
};

}  // namespace runtime::ui
