#pragma once
// Game controllers in the common layout (the face buttons named by position as on a pad with
// A at the bottom). Each attached controller has a player index in [0, MaxGamepads).
namespace runtime::input {

inline constexpr int MaxGamepads = 4;

enum class GamepadButton : int {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    Count
};

/// Sticks in [-1, 1] with x to the right and y up; triggers in [0, 1].
enum class GamepadAxis : int { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

}  // namespace runtime::input
