/*
 * Runs the focus once a frame in a fixed order: pointer presses set the mode, FollowScope settles
 * on a usable control, then either a pending capture or the presses, keys and controllers act on
 * it, and ShowFocus puts the look on the result. The handlers change the focus through Select,
 * which also records it in the scope, while FollowScope sets it directly. The area saved by
 * ShowFocus lets a later FollowScope find the control that took the old one's place.
 */
#include "runtime/ui/FocusNavigator.h"

#include "runtime/core/Object.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/ui/FocusScope.h"
#include "runtime/ui/PointerRouter.h"
#include "runtime/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace runtime::ui {

namespace {

using input::GamepadAxis;
using input::GamepadButton;
using input::Input;
using input::KeyCode;

constexpr float StickPush = 0.5f;      // stick travel that counts as a direction, of full scale
constexpr float RepeatDelay = 0.4f;    // s a held direction waits before it repeats
constexpr float RepeatPeriod = 0.14f;  // s between repeats

bool Below(const Selectable& control, const FocusScope& scope) {
    return control.GetTransform().IsChildOf(scope.GetTransform());
}

// Accepts null, so callers can pass an empty reference or a failed lookup straight in.
bool Usable(const Selectable* control, const FocusScope& scope) {
    return control && control->IsFocusable() && Below(*control, scope);
}

// A control without a RectTransform gets a default UIRect instead of failing.
UIRect Area(const Selectable& control) {
    const auto* rect = control.GetComponent<RectTransform>();
    return rect ? rect->CanvasRect() : UIRect{};
}

// Whether `b` lies level with `a` across the way of travel (in its row, or its column).
bool InLine(const UIRect& a, const UIRect& b, Vector2 way) {
    // For a sideways move the vertical extents must overlap, otherwise the horizontal ones. The
    // comparison is strict, so edges that merely touch do not count: extents 0 to 10 and 10 to 20
    // fail on 10 < 10.
    const bool sideways = way.x != 0;
    const float aMin = sideways ? a.Y : a.X, aMax = aMin + (sideways ? a.Height : a.Width);
    const float bMin = sideways ? b.Y : b.X, bMax = bMin + (sideways ? b.Height : b.Width);
    return aMin < bMax && bMin < aMax;
}

// Y points up here. Down leaves the switch and takes the final return, so every path yields a
// vector.
Vector2 Unit(MoveDirection direction) {
    switch (direction) {
        case MoveDirection::Left: return {-1, 0};
        case MoveDirection::Right: return {1, 0};
        case MoveDirection::Up: return {0, 1};
        case MoveDirection::Down: break;
    }
    return {0, -1};
}

std::optional<MoveDirection> ArrowOf(KeyCode key) {
    switch (key) {
        case KeyCode::LeftArrow: return MoveDirection::Left;
        case KeyCode::RightArrow: return MoveDirection::Right;
        case KeyCode::UpArrow: return MoveDirection::Up;
        case KeyCode::DownArrow: return MoveDirection::Down;
        default: return std::nullopt;
    }
}

bool AnyPadDown(GamepadButton button) {
    for (int player = 0; player < input::MaxGamepads; ++player)
        if (Input::GetGamepadButtonDown(player, button)) return true;
    return false;
}

// Consumes the button for every player, as AnyPadDown does not tell whose press it was.
void ConsumePads(GamepadButton button) {
    for (int player = 0; player < input::MaxGamepads; ++player) Input::ConsumeGamepadButton(player, button);
}

}  // namespace

// Does not check that the control is usable; with a scope active, the next Step replaces one that
// is not. Passing null leaves Remembered as it was.
void FocusNavigator::Select(Selectable* control) {
    _selected = control;
    if (_scope && control) _scope->Remembered = control;
    ShowFocus();
}

void FocusNavigator::Step(const PointerRouter& router) {
    // A press, not a move: the window moving under a still mouse sends moves too.
    for (const input::PointerEvent& e : Input::PointerEvents()) _pointerMode = _pointerMode || e.Down;
    FocusScope* scope = FocusScope::Active();
    // Must come before the handlers, which act on _selected and expect it to belong to this scope.
    FollowScope(scope);
    if (_capture) {
        Capture();
    } else if (scope) {
        FocusPressedControl(router, *scope);
        Keys(*scope);
        Controllers(*scope);
        if (scope->Modal) Input::ConsumeAll();  // nothing behind a dialog hears a thing
    }
    ShowFocus();
}

// Keeps the focus on a usable control of the scope that has it: where it was, else on the
// control now standing where it was (a list built anew), else where the scope last had it,
// else its first choice, else its first control.
void FocusNavigator::FollowScope(FocusScope* scope) {
    // The outgoing scope keeps its control for its return. The saved area is dropped, since a
    // position in one scope says nothing about the controls of another.
    if (scope != _scope.Get()) {
        if (_scope && _selected) _scope->Remembered = _selected;
        _scope = scope;
        _selected = nullptr;
        _lastArea.reset();
    }
    // With no scope, a control chosen through Select stays as it is.
    if (!scope || Usable(_selected.Get(), *scope)) return;
    const std::vector<Selectable*> controls = scope->Focusable();
    if (_lastArea)
        for (Selectable* control : controls)
            if (Area(*control).Contains(_lastArea->Center())) {
                _selected = control;
                return;
            }
    // Both candidates may be null or no longer focusable; Usable turns those down and the next in
    // order is tried.
    for (Selectable* choice : {scope->Remembered.Get(), scope->FirstSelected.Get()})
        if (Usable(choice, *scope)) {
            _selected = choice;
            return;
        }
    _selected = controls.empty() ? nullptr : controls.front();
}

void FocusNavigator::FocusPressedControl(const PointerRouter& router, const FocusScope& scope) {
    for (const input::PointerEvent& e : Input::PointerEvents()) {
        if (!e.Down) continue;
        const Object* over = router.Hovered(e.Id);
        // The pointer may be over a part of a control, such as its label, so the control is looked
        // for up the parents. A press that finds no usable one leaves the focus alone.
        Selectable* control = over ? over->GetComponentInParent<Selectable>() : nullptr;
        if (Usable(control, scope)) Select(control);
    }
}

void FocusNavigator::CaptureKey(KeyCapture capture) {
    _capture = std::move(capture);
    // Asked for in frame 100, the capture takes answers from frame 101; input in between is
    // consumed without being looked at.
    _captureFrom = Time::FrameCount() + 1;  // the press that asked for it is not the answer
}

void FocusNavigator::Capture() {
    Input::ConsumeAll();  // the key chosen is not also played
    if (Time::FrameCount() < _captureFrom) return;
    // The outer optional says whether there is an answer yet, the inner one which key it is. An
    // outer value holding an empty inner one means the player backed out.
    std::optional<std::optional<KeyCode>> answer;
    // The first press that is not a repeat wins.
    for (const input::KeyPress& press : Input::KeyPresses())
        if (!press.Repeat && !answer) answer = press.Key == KeyCode::Escape ? std::nullopt : std::optional(press.Key);
    const bool pointerPressed = std::any_of(Input::PointerEvents().begin(), Input::PointerEvents().end(),
                                            [](const input::PointerEvent& e) { return e.Down; });
    // The typed empty optional is needed: a bare nullopt would clear the outer level and read as
    // no answer yet.
    if (!answer && (AnyPadDown(GamepadButton::B) || pointerPressed)) answer = std::optional<KeyCode>{};
    if (!answer) return;
    // The callback is moved out and the member cleared before the call, so a callback that asks
    // for another capture does not have its request wiped afterwards.
    KeyCapture done = std::move(_capture);
    _capture = nullptr;
    _pointerMode = pointerPressed;
    done(*answer);
}

void FocusNavigator::Keys(FocusScope& scope) {
    for (const input::KeyPress& press : Input::KeyPresses()) {
        const KeyCode key = press.Key;
        // Arrows and Tab also act on key repeats, so holding one keeps moving. Enter, Space and
        // Escape act on the first press only, and their repeats are not marked as used.
        bool used = true;
        if (const auto direction = ArrowOf(key))
            Move(scope, *direction);
        else if (key == KeyCode::Tab)
            Tab(scope, Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift) ? -1 : 1);
        else if ((key == KeyCode::Return || key == KeyCode::KeypadEnter || key == KeyCode::Space) && !press.Repeat)
            Submit();
        else if (key == KeyCode::Escape && scope.Modal && !press.Repeat)
            Back(scope);
        else
            used = false;
        // With nothing focused the key is not consumed here. With a focus, an arrow is consumed
        // even if no control lay that way.
        if (!used || !_selected) continue;
        Input::ConsumeKey(key);
        _pointerMode = false;
    }
}

void FocusNavigator::Controllers(FocusScope& scope) {
    const std::optional<MoveDirection> held = HeldDirection();
    // A new direction moves at once, then waits out the delay: held from 0 s, it moves at about 0,
    // 0.4, 0.54 and 0.68 s.
    if (held != _held) {
        _held = held;
        _repeatIn = RepeatDelay;
        if (held) Move(scope, *held);
    } else if (held && (_repeatIn -= Time::UnscaledDeltaTime()) <= 0) {
        // Adding the period instead of setting it keeps the overshoot: at -0.01 the next wait is
        // 0.13 s, so the average rate does not depend on frame length.
        _repeatIn += RepeatPeriod;
        Move(scope, *held);
    }
    if (held) _pointerMode = false;
    // A button that is not wanted, such as Start while StartSubmits is off, is neither acted on
    // nor consumed.
    const auto press = [&](GamepadButton button, bool wanted, auto action) {
        if (!wanted || !AnyPadDown(button)) return;
        action();
        ConsumePads(button);
        _pointerMode = false;
    };
    press(GamepadButton::A, true, [this] { Submit(); });
    press(GamepadButton::Start, StartSubmits, [this] { Submit(); });
    press(GamepadButton::B, true, [&] {
        if (scope.Modal) Back(scope);
        else Input::TapKey(KeyCode::Escape);  // the game's back key
    });
}

std::optional<MoveDirection> FocusNavigator::HeldDirection() const {
    for (int player = 0; player < input::MaxGamepads; ++player) {
        if (!Input::GamepadConnected(player)) continue;
        // A tap inside one frame counts as held for that frame.
        const auto button = [player](GamepadButton b) {
            return Input::GetGamepadButton(player, b) || Input::GetGamepadButtonDown(player, b);
        };
        const float x = Input::GetGamepadAxis(player, GamepadAxis::LeftX);
        const float y = Input::GetGamepadAxis(player, GamepadAxis::LeftY);
        // Vertical is tested before horizontal, so a stick at (0.8, 0.6) gives Up. The first
        // connected player with a direction decides for all.
        if (button(GamepadButton::DPadUp) || y > StickPush) return MoveDirection::Up;
        if (button(GamepadButton::DPadDown) || y < -StickPush) return MoveDirection::Down;
        if (button(GamepadButton::DPadLeft) || x < -StickPush) return MoveDirection::Left;
        if (button(GamepadButton::DPadRight) || x > StickPush) return MoveDirection::Right;
    }
    return std::nullopt;
}

// To the nearest control whose middle lies that way: one in the same row (or column) first,
// favouring those straight ahead.
void FocusNavigator::Move(FocusScope& scope, MoveDirection direction) {
    Selectable* from = _selected.Get();
    // The control is offered the move first; if its OnMove returns true, the focus stays on it.
    if (!from || from->OnMove(direction)) return;
    const Vector2 way = Unit(direction);
    const UIRect origin = Area(*from);
    Selectable* best = nullptr;
    // Pairs compare by their first member, then the second. Any control in line beats any that is
    // not, however near, and the infinite start loses to every finite score.
    std::pair<bool, float> bestScore{true, std::numeric_limits<float>::infinity()};  // (off the line, distance)
    for (Selectable* control : scope.Focusable()) {
        const UIRect area = Area(*control);
        const Vector2 offset = area.Center() - origin.Center();
        const float along = glm::dot(offset, way);
        // A control must lie more than one canvas unit ahead, centre to centre, which rules out
        // those level with the origin.
        if (control == from || along <= 1) continue;
        // Sideways offset counts double. Going right, an offset of (100, 30) scores 100 + 60 = 160
        // and loses to (150, 0) with 150, if both are in line.
        const std::pair<bool, float> score{!InLine(origin, area, way), along + 2 * std::abs(way.x * offset.y - way.y * offset.x)};
        if (score < bestScore) {
            bestScore = score;
            best = control;
        }
    }
    if (best) Select(best);
}

void FocusNavigator::Tab(FocusScope& scope, int step) {
    const std::vector<Selectable*> controls = scope.Focusable();
    if (controls.empty()) return;
    const auto at = std::find(controls.begin(), controls.end(), _selected.Get());
    const int count = static_cast<int>(controls.size());
    const int index = at == controls.end() ? 0 : static_cast<int>(at - controls.begin());
    // Adding count before the second remainder keeps the index positive: of 3 controls, stepping
    // -1 from 0 gives -1, then 2, the last one.
    Select(controls[std::size_t(((index + step) % count + count) % count)]);
}

void FocusNavigator::Submit() {
    if (Selectable* control = _selected.Get()) control->OnSubmit();
}

// Leaves by submitting the cancel button, just as if it had been focused; a missing or unfocusable
// one makes this do nothing.
void FocusNavigator::Back(FocusScope& scope) {
    if (Selectable* cancel = scope.CancelButton.Get(); cancel && cancel->IsFocusable()) cancel->OnSubmit();
}

// Can be called repeatedly: the old control loses its look only when the focus has changed, while
// the current one gets its ring state again each time.
void FocusNavigator::ShowFocus() {
    Selectable* focused = _selected.Get();
    if (_shown.Get() != focused)
        if (Selectable* old = _shown.Get()) old->SetFocus(false, false);
    _shown = focused;
    // Returning here keeps the last area, which FollowScope needs to find a replacement.
    if (!focused) return;
    focused->SetFocus(true, RingShown());
    // Saved anew every frame, so it follows a control that moves or scrolls.
    _lastArea = Area(*focused);
}

}  // namespace runtime::ui
