#include "runtime/input/Input.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <stdexcept>
#include <string>
#include <vector>

namespace runtime::input {

namespace {

constexpr int kButtons = 3;
constexpr int kMouseFinger = 0;
constexpr int kPadButtons = int(GamepadButton::Count);
constexpr int kPadAxes = int(GamepadAxis::Count);

struct QueuedEvent {
    enum class Kind { KeyDown, KeyUp, Pointer, Button, Touch, ReleaseAll, PadConnection, PadButton, PadAxis } kind;
    int code = 0;  // key, button, finger id or player index
    bool down = false;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position{0, 0};
    int item = 0;  // controller button or axis
    float value = 0;
};

struct Pad {
    bool connected = false;
    std::bitset<kPadButtons> held, wentDown, wentUp;
    std::array<float, kPadAxes> axes{};

    void Release() {
        wentUp |= held;
        held.reset();
        axes.fill(0);
    }
};

struct State {
    std::bitset<KeyCodeCount> held, wentDown, wentUp;
    std::bitset<kButtons> buttonHeld, buttonDown, buttonUp;
    Vector2 pointer{0, 0};
    Vector2 pointerAtFrameStart{0, 0};
    Vector2 pointerDelta{0, 0};
    std::vector<Touch> touches;
    std::array<Pad, MaxGamepads> pads;
    std::vector<QueuedEvent> queue, applying;
};

State state;

bool ValidKey(KeyCode key) { return int(key) > 0 && int(key) < KeyCodeCount; }
bool ValidButton(int button) { return button >= 0 && button < kButtons; }
bool ValidPad(int player) { return player >= 0 && player < MaxGamepads; }
bool ValidPadButton(GamepadButton b) { return int(b) >= 0 && int(b) < kPadButtons; }
bool ValidPadAxis(GamepadAxis a) { return int(a) >= 0 && int(a) < kPadAxes; }

Touch* FindTouch(int fingerId) {
    for (Touch& t : state.touches)
        if (t.FingerId == fingerId) return &t;
    return nullptr;
}

void ApplyTouch(int fingerId, TouchPhase phase, Vector2 position) {
    Touch* touch = FindTouch(fingerId);
    if (phase == TouchPhase::Began) {
        if (!touch) touch = &state.touches.emplace_back();
        *touch = Touch{fingerId, position, {0, 0}, TouchPhase::Began};
        return;
    }
    if (!touch) return;
    touch->DeltaPosition += position - touch->Position;
    touch->Position = position;
    // A touch that began this frame stays Began even if it moved; an end always wins.
    if (phase != TouchPhase::Moved || touch->Phase != TouchPhase::Began) touch->Phase = phase;
}

void Apply(const QueuedEvent& e) {
    switch (e.kind) {
        case QueuedEvent::Kind::KeyDown:
            if (!state.held[std::size_t(e.code)]) state.wentDown.set(std::size_t(e.code));
            state.held.set(std::size_t(e.code));
            break;
        case QueuedEvent::Kind::KeyUp:
            if (state.held[std::size_t(e.code)]) state.wentUp.set(std::size_t(e.code));
            state.held.reset(std::size_t(e.code));
            break;
        case QueuedEvent::Kind::Pointer:
            state.pointer = e.position;
            if (state.buttonHeld[0]) ApplyTouch(kMouseFinger, TouchPhase::Moved, e.position);
            break;
        case QueuedEvent::Kind::Button: {
            const auto b = std::size_t(e.code);
            if (e.down == state.buttonHeld[b]) break;
            (e.down ? state.buttonDown : state.buttonUp).set(b);
            state.buttonHeld[b] = e.down;
            if (b == 0) ApplyTouch(kMouseFinger, e.down ? TouchPhase::Began : TouchPhase::Ended, state.pointer);
            break;
        }
        case QueuedEvent::Kind::Touch: ApplyTouch(e.code, e.phase, e.position); break;
        case QueuedEvent::Kind::ReleaseAll:
            state.wentUp |= state.held;
            state.held.reset();
            state.buttonUp |= state.buttonHeld;
            state.buttonHeld.reset();
            for (Touch& t : state.touches) t.Phase = TouchPhase::Canceled;
            for (Pad& pad : state.pads) pad.Release();
            break;
        case QueuedEvent::Kind::PadConnection: {
            Pad& pad = state.pads[std::size_t(e.code)];
            if (!e.down) pad.Release();
            pad.connected = e.down;
            break;
        }
        case QueuedEvent::Kind::PadButton: {
            Pad& pad = state.pads[std::size_t(e.code)];
            const auto b = std::size_t(e.item);
            if (!pad.connected || e.down == pad.held[b]) break;
            (e.down ? pad.wentDown : pad.wentUp).set(b);
            pad.held[b] = e.down;
            break;
        }
        case QueuedEvent::Kind::PadAxis: {
            Pad& pad = state.pads[std::size_t(e.code)];
            if (pad.connected) pad.axes[std::size_t(e.item)] = e.value;
            break;
        }
    }
}

}  // namespace

bool Input::GetKey(KeyCode key) { return ValidKey(key) && state.held[std::size_t(key)]; }
bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && state.wentDown[std::size_t(key)]; }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && state.wentUp[std::size_t(key)]; }
bool Input::AnyKeyDown() { return state.wentDown.any() || state.buttonDown.any(); }

bool Input::GetMouseButton(int button) { return ValidButton(button) && state.buttonHeld[std::size_t(button)]; }
bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && state.buttonDown[std::size_t(button)]; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && state.buttonUp[std::size_t(button)]; }
Vector2 Input::MousePosition() { return state.pointer; }

int Input::TouchCount() { return static_cast<int>(state.touches.size()); }

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= TouchCount()) throw std::out_of_range("touch index " + std::to_string(index) + " out of range");
    return state.touches[std::size_t(index)];
}

float Input::GetAxis(std::string_view axisName) {
    const auto keyAxis = [](KeyCode negative, KeyCode positive) {
        return (GetKey(positive) ? 1.0f : 0.0f) - (GetKey(negative) ? 1.0f : 0.0f);
    };
    if (axisName == "Mouse X") return state.pointerDelta.x * AxisSensitivity;
    if (axisName == "Mouse Y") return state.pointerDelta.y * AxisSensitivity;
    if (axisName == "Horizontal") return keyAxis(KeyCode::LeftArrow, KeyCode::RightArrow);
    if (axisName == "Vertical") return keyAxis(KeyCode::DownArrow, KeyCode::UpArrow);
    throw std::invalid_argument("unknown input axis '" + std::string(axisName) + "'");
}

bool Input::GamepadConnected(int player) { return ValidPad(player) && state.pads[std::size_t(player)].connected; }
bool Input::GetGamepadButton(int player, GamepadButton button) {
    return ValidPad(player) && ValidPadButton(button) && state.pads[std::size_t(player)].held[std::size_t(button)];
}
bool Input::GetGamepadButtonDown(int player, GamepadButton button) {
    return ValidPad(player) && ValidPadButton(button) && state.pads[std::size_t(player)].wentDown[std::size_t(button)];
}
bool Input::GetGamepadButtonUp(int player, GamepadButton button) {
    return ValidPad(player) && ValidPadButton(button) && state.pads[std::size_t(player)].wentUp[std::size_t(button)];
}
float Input::GetGamepadAxis(int player, GamepadAxis axis) {
    return ValidPad(player) && ValidPadAxis(axis) ? state.pads[std::size_t(player)].axes[std::size_t(axis)] : 0.0f;
}

void Input::InjectKeyDown(KeyCode key) {
    if (ValidKey(key)) state.queue.push_back({QueuedEvent::Kind::KeyDown, int(key)});
}
void Input::InjectKeyUp(KeyCode key) {
    if (ValidKey(key)) state.queue.push_back({QueuedEvent::Kind::KeyUp, int(key)});
}
void Input::InjectPointer(Vector2 position) {
    state.queue.push_back({.kind = QueuedEvent::Kind::Pointer, .position = position});
}
void Input::InjectPointerButton(int button, bool down) {
    if (ValidButton(button)) state.queue.push_back({.kind = QueuedEvent::Kind::Button, .code = button, .down = down});
}
void Input::InjectTouch(int fingerId, TouchPhase phase, Vector2 position) {
    if (fingerId == kMouseFinger) throw std::invalid_argument("finger 0 is the mouse; touches use ids from 1");
    state.queue.push_back({.kind = QueuedEvent::Kind::Touch, .code = fingerId, .phase = phase, .position = position});
}
void Input::InjectGamepadConnected(int player, bool connected) {
    if (ValidPad(player)) state.queue.push_back({.kind = QueuedEvent::Kind::PadConnection, .code = player, .down = connected});
}
void Input::InjectGamepadButton(int player, GamepadButton button, bool down) {
    if (ValidPad(player) && ValidPadButton(button))
        state.queue.push_back({.kind = QueuedEvent::Kind::PadButton, .code = player, .down = down, .item = int(button)});
}
void Input::InjectGamepadAxis(int player, GamepadAxis axis, float value) {
    if (!ValidPad(player) || !ValidPadAxis(axis)) return;
    const bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    value = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
    state.queue.push_back({.kind = QueuedEvent::Kind::PadAxis, .code = player, .item = int(axis), .value = value});
}
void Input::InjectReleaseAll() { state.queue.push_back({.kind = QueuedEvent::Kind::ReleaseAll}); }

void Input::BeginFrame() {
    state.wentDown.reset();
    state.wentUp.reset();
    state.buttonDown.reset();
    state.buttonUp.reset();
    for (Pad& pad : state.pads) {
        pad.wentDown.reset();
        pad.wentUp.reset();
    }
    std::erase_if(state.touches, [](const Touch& t) {
        return t.Phase == TouchPhase::Ended || t.Phase == TouchPhase::Canceled;
    });
    for (Touch& t : state.touches) {
        t.Phase = TouchPhase::Stationary;
        t.DeltaPosition = {0, 0};
    }
    state.pointerAtFrameStart = state.pointer;
    // Swap so that events injected by handlers of this frame wait for the next one.
    std::swap(state.queue, state.applying);
    for (const QueuedEvent& e : state.applying) Apply(e);
    state.applying.clear();
    state.pointerDelta = state.pointer - state.pointerAtFrameStart;
}

void Input::Reset() {
    // Keep the queues' capacity: the steady state allocates nothing.
    state.held.reset();
    state.wentDown.reset();
    state.wentUp.reset();
    state.buttonHeld.reset();
    state.buttonDown.reset();
    state.buttonUp.reset();
    state.pointer = state.pointerAtFrameStart = state.pointerDelta = {0, 0};
    state.touches.clear();
    state.pads = {};
    state.queue.clear();
}

}  // namespace runtime::input
