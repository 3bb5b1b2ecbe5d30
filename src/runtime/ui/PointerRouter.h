#pragma once
// Turns pointer samples into pointer events on interface elements. A frame's samples come in
// the order things happened, a pointer's several samples included (a press and release inside
// one frame make a click). A sample that moved or pressed is ray cast against the canvases;
// the top-most graphic that takes ray casts (not under a group that blocks them, inside its
// masks) is what the pointer is over; a pointer held still keeps what it was over, unless the
// screen or a world canvas or its camera moved under it, or the wheel scrolled it. A pointer
// missing from a frame's samples has been lifted. A drag handler above the pressed control (a
// list under its rows) gets the drag once the pointer has gone DragThreshold px from where it
// went down: the pressed control is then let go and no click follows, so a swipe over a list
// scrolls it without pressing a row. The wheel goes to the nearest scroll handler under the
// mouse. Routing allocates nothing once each pointer has been seen.
#include "runtime/core/Object.h"
#include "runtime/ui/PointerEventData.h"

#include <array>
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
    float Scroll = 0;       ///< wheel notches turned (the mouse), away from the user positive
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
    /// The mouse and this many fingers at once; more fingers are ignored.
    static constexpr int MaxPointers = 11;
    /// Screen px a pointer moves before a drag handler above the pressed control takes it.
    static constexpr float DragThreshold = 10;
    /// The top-most hit graphic under a screen point, or none.
    static std::optional<RaycastHit> Raycast(Vector2 screenPx);
    /// The object pointer `id` is over, or nullptr.
    Object* Hovered(int id) const;
    /// How many ray casts routing has made (to tell a still pointer from a moving one).
    long RaycastCount() const { return _raycasts; }

private:
    struct PointerState {
        bool InUse = false;
        bool Present = false;  // sampled this frame
        PointerEventData Data;
        std::vector<Ref<Object>> Over;  // from the hit object up to its canvas
        Ref<Object> Press, Click, Drag;
        bool Down = false;
        bool Seen = false;  // has a position from an earlier sample
        bool Scrolled = false;  // the wheel moved what it was over since it was cast
    };
    PointerState* Slot(int id);
    const PointerState* Find(int id) const;
    void Step(PointerState& state, const PointerSample& sample);
    void Buttons(PointerState& state, bool down);
    /// Whether the drag may go to its handler now, taking the pointer from the pressed control.
    bool DragStarts(PointerState& state);
    void Hover(PointerState& state, Vector2 position);
    void Release(PointerState& state);
    /// Whether the screen, a world canvas or a camera that shows one moved since the last frame.
    bool ViewMoved();
    std::array<PointerState, MaxPointers> _pointers;
    std::vector<Matrix4> _views, _viewsNow;  // what the pointer looks through, last frame and now
    bool _viewMoved = false;
    std::vector<Ref<Object>> _path;  // scratch for the new hover path, kept for its storage
    long _raycasts = 0;
};

}  // namespace runtime::ui
