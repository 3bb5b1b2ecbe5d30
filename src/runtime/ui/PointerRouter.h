#pragma once
// Turns pointer samples (one per pointer per frame) into pointer events on interface
// elements. Each sample is ray cast against the canvases; the top-most graphic that takes
// ray casts (not under a group that blocks them, inside its masks) is what the pointer is
// over. A pointer missing from a frame's samples has been lifted.
#include "runtime/core/Object.h"
#include "runtime/ui/PointerEventData.h"

#include <map>
#include <optional>
#include <span>
#include <vector>

namespace runtime::ui {

class Canvas;
class Graphic;

struct PointerSample {
    int Id = 0;             ///< 0 the mouse; touches use their finger id
    Vector2 Position{0, 0}; ///< screen px, origin bottom-left
    bool Down = false;      ///< held this frame
};

struct RaycastHit {
    Graphic* Target;
    ui::Canvas* Canvas;
    Vector2 CanvasPoint;  ///< canvas units
};

class PointerRouter {
public:
    /// One frame of pointer input: enter/exit, down, drag, up and click events.
    void Process(std::span<const PointerSample> samples);
    /// The top-most hit graphic under a screen point, or none.
    static std::optional<RaycastHit> Raycast(Vector2 screenPx);
    /// The object pointer `id` is over, or nullptr.
    Object* Hovered(int id) const;

private:
    struct PointerState {
        PointerEventData Data;
        std::vector<Ref<Object>> Over;  // from the hit object up to its canvas
        Ref<Object> Press, Click, Drag;
        bool Down = false;
        bool Seen = false;  // has a position from an earlier frame
    };
    void Step(PointerState& state, const PointerSample& sample);
    void Release(PointerState& state);
    std::map<int, PointerState> _pointers;
};

}  // namespace runtime::ui
