/*
 * Collects injected input events in a queue and turns them into a per-frame picture of keys,
 * mouse, touches and controllers. The Inject methods check their arguments and append to the
 * queue; BeginFrame clears last frame's changes, then applies the queued events in order, so the
 * getters give steady answers until the next BeginFrame. Consuming hides a key, button or stick
 * from the getters without changing its real state. Everything lives in one global State without a
 * lock, so all calls must come from one thread.
 */
#include "runtime/input/Input.h"

#include "runtime/core/Time.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace runtime::input {

namespace {

constexpr int kButtons = 3;
// The left mouse button also acts as a touch under this finger id, which is why InjectTouch
// refuses it.
constexpr int kMouseFinger = 0;
constexpr int kPadButtons = int(GamepadButton::Count);
constexpr int kPadAxes = int(GamepadAxis::Count);
// A consumed stick counts again once it is back this close to centre, of full scale.
constexpr float kStickRest = 0.2f;

// One record serves all kinds, and the kind decides which fields mean something.
struct QueuedEvent {
    enum class Kind { KeyDown, KeyUp, Pointer, Button, Scroll, Touch, ReleaseAll, PadConnection, PadButton, PadAxis } kind;
    int code = 0;  // key, button, finger id or player index
    bool down = false;  // pressed; for KeyDown: a repeat
    TouchPhase phase = TouchPhase::Began;
    Vector2 position{0, 0};
    int item = 0;  // controller button or axis
    float value = 0;
};

// Held / went down / went up for a set of buttons, with the ones something consumed: those
// read as released until they are let go.
template <std::size_t N> struct Buttons {
    std::bitset<N> held, wentDown, wentUp, consumed;

    void Press(std::size_t b) {
        // Pressing a held button again sets no new edge, so key repeat does not show up as another
        // press.
        if (!held[b]) wentDown.set(b);
        held.set(b);
    }
    void Release(std::size_t b) {
        // A consumed press ends silently: its release is not reported either. Clearing `consumed`
        // here makes the next press count again, even within the same frame.
        if (held[b] && !consumed[b]) wentUp.set(b);
        held.reset(b);
        consumed.reset(b);
    }
    void ReleaseAll() {
        // Must come before the resets, since it needs both the held and the consumed bits.
        wentUp |= held & ~consumed;
        held.reset();
        consumed.reset();
    }
    void BeginFrame() {
        wentDown.reset();
        wentUp.reset();
        // Bits of buttons still held survive, so a consumed key stays hidden for as long as it is
        // down.
        consumed &= held;  // a tap consumed last frame is over
    }
    void Consume(std::size_t b) { consumed.set(b); }
    // The edges are included so that a button pressed and released within this frame, and so no
    // longer held, is hidden too.
    void ConsumeAll() { consumed |= held | wentDown | wentUp; }
    bool Held(std::size_t b) const { return held[b] && !consumed[b]; }
    bool Down(std::size_t b) const { return wentDown[b] && !consumed[b]; }
    bool Up(std::size_t b) const { return wentUp[b] && !consumed[b]; }
};

struct Pad {
    bool connected = false;
    Buttons<kPadButtons> buttons;
    std::array<float, kPadAxes> axes{};
    std::bitset<kPadAxes> axisConsumed;

    // Leaves `connected` alone, because ApplyReleaseAll uses this for controllers that stay
    // attached. An axis then reads 0 until its next motion event.
    void Release() {
        buttons.ReleaseAll();
        axes.fill(0);
        axisConsumed.reset();
    }
    void SetAxis(std::size_t a, float value) {
        axes[a] = value;
        // After being consumed at 0.8, an axis at 0.5 still reads 0; once it reports 0.15 the mark
        // is gone, and a later 0.5 counts.
        if (std::abs(value) < kStickRest) axisConsumed.reset(a);
    }
};

struct State {
    Buttons<KeyCodeCount> keys;
    Buttons<kButtons> mouse;
    Vector2 pointer{0, 0};
    Vector2 pointerAtFrameStart{0, 0};
    Vector2 pointerDelta{0, 0};
    float scroll = 0;
    bool touched = false;
    // Seconds since startup; -1 until the first touch.
    double lastTouch = -1;
    std::vector<Touch> touches;
    std::array<Pad, MaxGamepads> pads;
    // Events wait in `queue`; `applying` holds the batch BeginFrame is working through and is
    // empty between frames.
    std::vector<QueuedEvent> queue, applying;
    std::vector<PointerEvent> pointerEvents;
    std::vector<KeyPress> keyPresses;
};

State state;

// Key code 0 is rejected along with those out of range, so the other functions can index the
// bitsets unchecked.
bool ValidKey(KeyCode key) { return int(key) > 0 && int(key) < KeyCodeCount; }
bool ValidButton(int button) { return button >= 0 && button < kButtons; }
bool ValidPad(int player) { return player >= 0 && player < MaxGamepads; }
bool ValidPadButton(GamepadButton b) { return int(b) >= 0 && int(b) < kPadButtons; }
bool ValidPadAxis(GamepadAxis a) { return int(a) >= 0 && int(a) < kPadAxes; }
bool Lifted(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

Touch* FindTouch(int fingerId) {
    for (Touch& t : state.touches)
        if (t.FingerId == fingerId) return &t;
    return nullptr;
}

void ApplyTouch(int fingerId, TouchPhase phase, Vector2 position) {
    Touch* touch = FindTouch(fingerId);
    if (phase == TouchPhase::Began) {
        // A finger id that is already listed is restarted in place, so each id appears once at
        // most.
        if (!touch) touch = &state.touches.emplace_back();
        *touch = Touch{fingerId, position, {0, 0}, TouchPhase::Began};
        return;
    }
    if (!touch) return;
    // Adds up over the frame: moves from x 0 to 3 and then to 5 give a delta of 5. BeginFrame sets
    // it back to zero.
    touch->DeltaPosition += position - touch->Position;
    touch->Position = position;
    // A touch that began this frame stays Began even if it moved; an end always wins.
    if (phase != TouchPhase::Moved || touch->Phase != TouchPhase::Began) touch->Phase = phase;
}

void PointerMoved(Vector2 position) {
    // A repeated position is dropped and yields no pointer event.
    if (position == state.pointer) return;
    state.pointer = position;
    state.pointerEvents.push_back({kMouseFinger, position, state.mouse.held[0]});
    if (state.mouse.held[0]) ApplyTouch(kMouseFinger, TouchPhase::Moved, position);
}

void ApplyReleaseAll() {
    // The release events are built first because they depend on the held state, which is cleared
    // below. The mouse's own touch is skipped in the loop since its release is sent here.
    if (state.mouse.held[0]) state.pointerEvents.push_back({kMouseFinger, state.pointer, false});
    for (Touch& t : state.touches) {
        if (t.FingerId != kMouseFinger && !Lifted(t.Phase)) state.pointerEvents.push_back({t.FingerId, t.Position, false});
        t.Phase = TouchPhase::Canceled;
    }
    state.keys.ReleaseAll();
    state.mouse.ReleaseAll();
    for (Pad& pad : state.pads) pad.Release();
}

void Apply(const QueuedEvent& e) {
    switch (e.kind) {
        case QueuedEvent::Kind::KeyDown:
            // Recorded before Press, while `held` still tells the earlier state. A repeat counts
            // as one only if the key is held here; after a ReleaseAll it shows up as a fresh
            // press.
            state.keyPresses.push_back({KeyCode(e.code), e.down && state.keys.held[std::size_t(e.code)]});
            state.keys.Press(std::size_t(e.code));
            break;
        case QueuedEvent::Kind::KeyUp: state.keys.Release(std::size_t(e.code)); break;
        case QueuedEvent::Kind::Pointer: PointerMoved(e.position); break;
        case QueuedEvent::Kind::Button: {
            const auto b = std::size_t(e.code);
            // Ignores a button that is already in this state, such as the real release that
            // follows a ReleaseAll, so no second pointer event is sent.
            if (e.down == state.mouse.held[b]) break;
            if (e.down) state.mouse.Press(b);
            else state.mouse.Release(b);
            // Only the left button drives pointer events and the mouse touch.
            if (b != 0) break;
            state.pointerEvents.push_back({kMouseFinger, state.pointer, e.down});
            ApplyTouch(kMouseFinger, e.down ? TouchPhase::Began : TouchPhase::Ended, state.pointer);
            break;
        }
        case QueuedEvent::Kind::Scroll: state.scroll += e.value; break;
        case QueuedEvent::Kind::Touch:
            state.touched = true;
            // A move or end for a finger that is not listed, for instance one whose canceled touch
            // was already removed, produces no pointer event.
            if (e.phase != TouchPhase::Began && !FindTouch(e.code)) break;
            state.pointerEvents.push_back({e.code, e.position, !Lifted(e.phase)});
            ApplyTouch(e.code, e.phase, e.position);
            break;
        case QueuedEvent::Kind::ReleaseAll: ApplyReleaseAll(); break;
        case QueuedEvent::Kind::PadConnection: {
            Pad& pad = state.pads[std::size_t(e.code)];
            // Held buttons go up with the controller, and GetGamepadButtonUp reports them for this
            // frame although it is no longer connected.
            if (!e.down) pad.Release();
            pad.connected = e.down;
            break;
        }
        case QueuedEvent::Kind::PadButton: {
            Pad& pad = state.pads[std::size_t(e.code)];
            const auto b = std::size_t(e.item);
            if (!pad.connected || e.down == pad.buttons.held[b]) break;
            if (e.down) pad.buttons.Press(b);
            else pad.buttons.Release(b);
            break;
        }
        case QueuedEvent::Kind::PadAxis: {
            Pad& pad = state.pads[std::size_t(e.code)];
            if (pad.connected) pad.SetAxis(std::size_t(e.item), e.value);
            break;
        }
    }
}

}  // namespace

bool Input::GetKey(KeyCode key) { return ValidKey(key) && state.keys.Held(std::size_t(key)); }
bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && state.keys.Down(std::size_t(key)); }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && state.keys.Up(std::size_t(key)); }
// Covers keys and mouse buttons but not controllers, and leaves out consumed presses.
bool Input::AnyKeyDown() {
    return (state.keys.wentDown & ~state.keys.consumed).any() || (state.mouse.wentDown & ~state.mouse.consumed).any();
}

bool Input::GetMouseButton(int button) { return ValidButton(button) && state.mouse.Held(std::size_t(button)); }
bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && state.mouse.Down(std::size_t(button)); }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && state.mouse.Up(std::size_t(button)); }
Vector2 Input::MousePosition() { return state.pointer; }
float Input::MouseScrollDelta() { return state.scroll; }

int Input::TouchCount() { return static_cast<int>(state.touches.size()); }

// Returns a copy. Indices shift when BeginFrame removes ended touches, so follow a finger by its
// FingerId.
Touch Input::GetTouch(int index) {
    if (index < 0 || index >= TouchCount()) throw std::out_of_range("touch index " + std::to_string(index) + " out of range");
    return state.touches[std::size_t(index)];
}

// The names must match exactly, and an unknown one throws. Opposite arrow keys held together
// cancel out to 0. The keys go through GetKey, so consumed ones count as released, while mouse
// movement and scroll are not affected by consuming.
float Input::GetAxis(std::string_view axisName) {
    const auto keyAxis = [](KeyCode negative, KeyCode positive) {
        return (GetKey(positive) ? 1.0f : 0.0f) - (GetKey(negative) ? 1.0f : 0.0f);
    };
    if (axisName == "Mouse X") return state.pointerDelta.x * AxisSensitivity;
    if (axisName == "Mouse Y") return state.pointerDelta.y * AxisSensitivity;
    if (axisName == "Mouse ScrollWheel") return MouseScrollDelta() * ScrollSensitivity;
    if (axisName == "Horizontal") return keyAxis(KeyCode::LeftArrow, KeyCode::RightArrow);
    if (axisName == "Vertical") return keyAxis(KeyCode::DownArrow, KeyCode::UpArrow);
    throw std::invalid_argument("unknown input axis '" + std::string(axisName) + "'");
}

// This view and KeyPresses' point into lists that the next BeginFrame clears and refills, so they
// must not be kept beyond the frame.
std::span<const PointerEvent> Input::PointerEvents() { return state.pointerEvents; }
std::span<const KeyPress> Input::KeyPresses() { return state.keyPresses; }
bool Input::TouchedThisFrame() { return state.touched; }
double Input::LastTouchTime() { return state.lastTouch; }

bool Input::GamepadConnected(int player) { return ValidPad(player) && state.pads[std::size_t(player)].connected; }
bool Input::GetGamepadButton(int player, GamepadButton button) {
    return ValidPad(player) && ValidPadButton(button) && state.pads[std::size_t(player)].buttons.Held(std::size_t(button));
}
bool Input::GetGamepadButtonDown(int player, GamepadButton button) {
    return ValidPad(player) && ValidPadButton(button) && state.pads[std::size_t(player)].buttons.Down(std::size_t(button));
}
bool Input::GetGamepadButtonUp(int player, GamepadButton button) {
    return ValidPad(player) && ValidPadButton(button) && state.pads[std::size_t(player)].buttons.Up(std::size_t(button));
}
float Input::GetGamepadAxis(int player, GamepadAxis axis) {
    if (!ValidPad(player) || !ValidPadAxis(axis)) return 0;
    const Pad& pad = state.pads[std::size_t(player)];
    return pad.axisConsumed[std::size_t(axis)] ? 0.0f : pad.axes[std::size_t(axis)];
}

void Input::ConsumeKey(KeyCode key) {
    if (ValidKey(key)) state.keys.Consume(std::size_t(key));
}
void Input::ConsumeGamepadButton(int player, GamepadButton button) {
    if (ValidPad(player) && ValidPadButton(button)) state.pads[std::size_t(player)].buttons.Consume(std::size_t(button));
}
// Touches, pointer events and scroll stay visible. Axes near rest are not marked: a mark clears
// only on a reading below kStickRest, so a stick that jumped from rest straight to 0.5 would
// wrongly read 0.
void Input::ConsumeAll() {
    state.keys.ConsumeAll();
    state.mouse.ConsumeAll();
    for (Pad& pad : state.pads) {
        pad.buttons.ConsumeAll();
        for (int a = 0; a < kPadAxes; ++a)
            if (std::abs(pad.axes[std::size_t(a)]) >= kStickRest) pad.axisConsumed.set(std::size_t(a));
    }
}
// Acts at once instead of through the queue: both edges read true until the next BeginFrame, while
// GetKey stays false and KeyPresses gets no entry.
void Input::TapKey(KeyCode key) {
    if (!ValidKey(key)) return;
    state.keys.wentDown.set(std::size_t(key));
    state.keys.wentUp.set(std::size_t(key));
}

void Input::InjectKeyDown(KeyCode key, bool repeat) {
    if (ValidKey(key)) state.queue.push_back({QueuedEvent::Kind::KeyDown, int(key), repeat});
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
void Input::InjectScroll(float notches) {
    if (std::isfinite(notches)) state.queue.push_back({.kind = QueuedEvent::Kind::Scroll, .value = notches});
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
    // Triggers have no negative side, so -0.1 becomes 0 for them but stays -0.1 for a stick.
    value = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
    state.queue.push_back({.kind = QueuedEvent::Kind::PadAxis, .code = player, .item = int(axis), .value = value});
}
// Queued like the rest, so events injected earlier are still applied first and presses injected
// later survive it.
void Input::InjectReleaseAll() { state.queue.push_back({.kind = QueuedEvent::Kind::ReleaseAll}); }

// Call once per frame, before anything reads input. Old edges are cleared before new events are
// applied; the other way round, the new presses would be wiped before anyone saw them.
void Input::BeginFrame() {
    state.keys.BeginFrame();
    state.mouse.BeginFrame();
    for (Pad& pad : state.pads) pad.buttons.BeginFrame();
    // An ended touch has been visible for one whole frame by now.
    std::erase_if(state.touches, [](const Touch& t) { return Lifted(t.Phase); });
    for (Touch& t : state.touches) {
        t.Phase = TouchPhase::Stationary;
        t.DeltaPosition = {0, 0};
    }
    // Taken before the events are applied, so pointerDelta is the net movement over the batch:
    // going 10 right and 10 back gives 0.
    state.pointerAtFrameStart = state.pointer;
    state.scroll = 0;
    state.touched = false;
    state.pointerEvents.clear();
    state.keyPresses.clear();
    // Swap so that events injected by handlers of this frame wait for the next one.
    std::swap(state.queue, state.applying);
    for (const QueuedEvent& e : state.applying) Apply(e);
    state.applying.clear();
    state.pointerDelta = state.pointer - state.pointerAtFrameStart;
    if (state.touched) state.lastTouch = Time::RealtimeSinceStartup();
}

void Input::Reset() {
    // Keep the lists' capacity: the steady state allocates nothing.
    state.keys = {};
    state.mouse = {};
    state.pointer = state.pointerAtFrameStart = state.pointerDelta = {0, 0};
    state.scroll = 0;
    state.touched = false;
    state.lastTouch = -1;
    state.touches.clear();
    state.pads = {};
    // Events injected but not yet applied are discarded; `applying` needs no clearing, since
    // BeginFrame leaves it empty.
    state.queue.clear();
    state.pointerEvents.clear();
    state.keyPresses.clear();
}

}  // namespace runtime::input
