#pragma once
// Keys by physical position. The values are USB HID usage ids, the same numbers SDL uses for
// its scancodes, so any SDL scancode converts with a cast.
#include <string_view>

namespace runtime::input {

enum class KeyCode : int {
    None = 0,
    A = 4, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha1 = 30, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9, Alpha0,
    Return = 40, Escape = 41, Backspace = 42, Tab = 43, Space = 44,
    Minus = 45, Equals, LeftBracket, RightBracket, Backslash, Semicolon = 51, Quote, BackQuote, Comma, Period, Slash,
    F1 = 58, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Insert = 73, Home, PageUp, Delete, End, PageDown,
    RightArrow = 79, LeftArrow = 80, DownArrow = 81, UpArrow = 82,
    KeypadDivide = 84, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter,
    Keypad1 = 89, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9, Keypad0, KeypadPeriod,
    LeftControl = 224, LeftShift = 225, LeftAlt = 226, RightControl = 228, RightShift = 229, RightAlt = 230,
};

/// Number of distinct key values (every KeyCode is below it).
inline constexpr int KeyCodeCount = 512;

/// "A", "Space", "LeftArrow", "F11"...; "None" for a key without a name.
std::string_view KeyName(KeyCode key);
/// The key with that name (as KeyName gives it), or KeyCode::None.
KeyCode KeyFromName(std::string_view name);

}  // namespace runtime::input
