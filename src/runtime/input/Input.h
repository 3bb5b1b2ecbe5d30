#pragma once
// Keys, pointer and touches, as a static facade. Events (from the window, or injected by tests)
// queue up between frames; step 2 of each frame applies them in the order they arrived and
// builds that frame's went-down / went-up sets, which stay readable until the next frame
// begins. The pointer events and key presses of the frame are also kept in that order, so a
// press and release inside one frame still reach the interface as a click.
// Pointer positions are in drawable pixels, origin bottom-left, y up. The mouse acts as the
// first touch (finger 0) while its left button is held. Game controllers are read by player
// index; a controller that is detached lets go of everything it held.
#include "runtime/input/Gamepad.h"
#include "runtime/input/KeyCode.h"
#include "runtime/input/Touch.h"

#include <span>
#include <string_view>

namespace runtime::input {

/// One pointer event of the frame: where a pointer was and whether it was held.
struct PointerEvent {
    int Id = 0;              ///< 0 the mouse; touches use their finger id
    Vector2 Position{0, 0};  ///< px, bottom-left origin
    bool Down = false;       ///< held after this event
};

/// One key press of the frame; `Repeat` marks the system's auto-repeat of a held key.
struct KeyPress {
    KeyCode Key = KeyCode::None;
    bool Repeat = false;
};

class Input {
public:
    /// Held this frame.
    static bool GetKey(KeyCode key);
    /// Went down during the events of this frame.
    static bool GetKeyDown(KeyCode key);
    /// Went up during the events of this frame.
    static bool GetKeyUp(KeyCode key);
    /// True when any key went down this frame.
    static bool AnyKeyDown();

    /// Pointer buttons: 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Pointer position, px (bottom-left origin).
    static Vector2 MousePosition();
    /// Wheel notches turned this frame, away from the user positive (fractions for smooth wheels).
    static float MouseScrollDelta();

    static int TouchCount();
    /// Touch `index` in [0, TouchCount()); throws std::out_of_range otherwise.
    static Touch GetTouch(int index);

    /// "Mouse X" / "Mouse Y": pointer movement this frame, px × AxisSensitivity;
    /// "Mouse ScrollWheel": wheel turn this frame, notches × ScrollSensitivity, away from the
    /// user positive; "Horizontal" / "Vertical": -1, 0 or +1 from the arrow keys. Unknown
    /// names throw.
    static float GetAxis(std::string_view axisName);
    /// Scale of the pointer axes, units per px.
    static inline float AxisSensitivity = 0.1f;
    /// Scale of the wheel axis, units per notch.
    static inline float ScrollSensitivity = 0.1f;

    /// The mouse's and the fingers' events of this frame, in the order they happened.
    static std::span<const PointerEvent> PointerEvents();
    /// Keys pressed this frame in order, the system's repeats included.
    static std::span<const KeyPress> KeyPresses();
    /// A finger (not the mouse) went down, moved or lifted this frame.
    static bool TouchedThisFrame();
    /// Real time (s since start) of the frame that last had a finger's event; negative before any.
    static double LastTouchTime();

    /// A controller is attached under player index `player`.
    static bool GamepadConnected(int player);
    static bool GetGamepadButton(int player, GamepadButton button);
    static bool GetGamepadButtonDown(int player, GamepadButton button);
    static bool GetGamepadButtonUp(int player, GamepadButton button);
    /// 0 for a controller that is not attached.
    static float GetGamepadAxis(int player, GamepadAxis axis);

    /// Something took `key` for itself: until it is released it reads as neither held, down
    /// nor up.
    static void ConsumeKey(KeyCode key);
    /// The same for a controller button.
    static void ConsumeGamepadButton(int player, GamepadButton button);
    /// A dialog took everything: every key, mouse button and controller button held or pressed
    /// now reads as released until it is let go; every stick reads centred until it returns.
    static void ConsumeAll();
    /// `key` goes down and up within this frame, as if tapped (another control standing in
    /// for it, such as a controller's back button in a menu).
    static void TapKey(KeyCode key);

    // Event injection: what the window feeds in, and what tests call. Applied at the next frame.
    /// `repeat` marks the system's auto-repeat of a held key: no new press, but a KeyPress.
    static void InjectKeyDown(KeyCode key, bool repeat = false);
    static void InjectKeyUp(KeyCode key);
    /// The pointer moves to `position` px (bottom-left origin).
    static void InjectPointer(Vector2 position);
    static void InjectPointerButton(int button, bool down);
    /// The wheel turned by `notches` (away from the user positive; fractions for smooth wheels).
    static void InjectScroll(float notches);
    /// A finger (id ≥ 1; 0 is the mouse) goes down, moves or lifts at `position` px.
    static void InjectTouch(int fingerId, TouchPhase phase, Vector2 position);
    /// A controller is attached (true) or detached (false) under `player`.
    static void InjectGamepadConnected(int player, bool connected);
    static void InjectGamepadButton(int player, GamepadButton button, bool down);
    /// `value` is clamped to the axis's range.
    static void InjectGamepadAxis(int player, GamepadAxis axis, float value);
    /// Focus lost: every held key and button is released at the next frame.
    static void InjectReleaseAll();

    /// Frame step 2 (application only): applies the queued events.
    static void BeginFrame();
    /// Back to nothing held and nothing queued (a new application).
    static void Reset();
};

}  // namespace runtime::input
