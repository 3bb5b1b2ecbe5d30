#pragma once
// Keyboard and controller focus over the scope that has it (see FocusScope). Arrows, the d-pad
// and the left stick move the focus to the nearest control that way; Tab and Shift+Tab step
// through the controls in drawing order; Enter, Space and a controller's A submit the focused
// control. The back key stays the game's (Escape), and a controller's B taps it; in a modal
// scope both press its cancel button instead. The keys and buttons the focus takes are
// consumed, so the game does not hear them too; directions on a controller are left to it, as
// a held d-pad keeps repeating. The ring is drawn while the keyboard or a controller was used
// last; a pointer press hides it, and a press on a control focuses it.
#include "runtime/core/Ref.h"
#include "runtime/input/KeyCode.h"
#include "runtime/ui/Selectable.h"

#include <functional>
#include <optional>

namespace runtime::ui {

class FocusScope;
class PointerRouter;

class FocusNavigator {
public:
    /// Receives the key pressed while capturing; none when the player backed out (Escape, a
    /// controller's B, a pointer press).
    using KeyCapture = std::function<void(std::optional<input::KeyCode> key)>;

    /// A controller's Start submits too (menus outside a match, where Start pauses).
    bool StartSubmits = false;

    /// One frame, after the pointer routing of the same frame.
    void Step(const PointerRouter& router);
    Selectable* Selected() const { return _selected.Get(); }
    /// Focuses `control` (nullptr clears the focus).
    void Select(Selectable* control);
    bool RingShown() const { return !_pointerMode; }
    /// The next key press goes to `capture` and nowhere else (a key binding being chosen).
    void CaptureKey(KeyCapture capture);
    bool Capturing() const { return static_cast<bool>(_capture); }

private:
    void FollowScope(FocusScope* scope);
    void FocusPressedControl(const PointerRouter& router, const FocusScope& scope);
    void Capture();
    void Keys(FocusScope& scope);
    void Controllers(FocusScope& scope);
    std::optional<MoveDirection> HeldDirection() const;
    void Move(FocusScope& scope, MoveDirection direction);
    void Tab(FocusScope& scope, int step);
    void Submit();
    void Back(FocusScope& scope);
    void ShowFocus();

    Ref<FocusScope> _scope;
    Ref<Selectable> _selected;
    Ref<Selectable> _shown;  // the control that carries the focus look
    std::optional<UIRect> _lastArea;  // where the focused control stood, canvas units
    bool _pointerMode = false;
    KeyCapture _capture;
    long _captureFrom = 0;  // the first frame whose keys answer the capture
    std::optional<MoveDirection> _held;  // a controller's direction held since the last move
    float _repeatIn = 0;                 // s of real time until that direction repeats
};

}  // namespace runtime::ui
