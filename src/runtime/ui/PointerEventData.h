#pragma once
// What a pointer handler is told: which pointer, where it is, where it went down and how far
// the wheel turned.
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"

namespace runtime {
class Object;
}

namespace runtime::ui {

struct PointerEventData {
    int PointerId = 0;            ///< 0 the mouse (or first finger), then one per finger
    Vector2 Position{0, 0};       ///< screen px, origin bottom-left
    Vector2 Delta{0, 0};          ///< screen px moved since the last frame (a drag's first: since the press)
    Vector2 PressPosition{0, 0};  ///< screen px where it went down
    bool Dragging = false;        ///< it moved while held
    float ScrollDelta = 0;        ///< wheel notches turned this frame, away from the user positive
    Ref<Object> PointerEnter;     ///< the object under the pointer
    Ref<Object> PointerPress;     ///< the object that took the press
};

}  // namespace runtime::ui
