#pragma once
// One finger on the screen during this frame. Positions are in drawable pixels with the origin
// at the bottom-left corner (y up), like Camera screen points.
#include "runtime/core/Math.h"

namespace runtime::input {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int FingerId = 0;            ///< stable while the finger is down; the mouse is finger 0
    Vector2 Position{0, 0};      ///< px
    Vector2 DeltaPosition{0, 0}; ///< px moved since the last frame
    TouchPhase Phase = TouchPhase::Began;
};

}  // namespace runtime::input
