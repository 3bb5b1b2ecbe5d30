/*
 * Turns pointer positions and key steps into a value and places the fill and handle by its
 * fraction of the range. Input goes through SetValue, which reports changes, then
 * SetValueWithoutNotify, which stores the value and moves the visuals. Changing the range or the
 * rounding sends the current value down the same path.
 */
#include "runtime/ui/Slider.h"

#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace runtime::ui {

void Slider::SetRange(float min, float max) {
    _min = min;
    _max = max;
    SetValue(_value);
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    SetValue(_value);
}

float Slider::Constrain(float value) const {
    // The range may run backwards (10 to 0), and std::clamp needs its lower bound first.
    const float clamped = std::clamp(value, std::min(_min, _max), std::max(_min, _max));
    return _wholeNumbers ? std::round(clamped) : clamped;
}

void Slider::SetValue(float value) {
    const float next = Constrain(value);
    if (next == _value) {
        // The value can stay while its fraction moves: 5 in 0..10 sits at 0.5, but at 0.25 once
        // the range is 0..20.
        UpdateVisuals();
        return;
    }
    SetValueWithoutNotify(next);
    OnValueChanged.RaiseGuarded("ui", _value);
}

void Slider::SetValueWithoutNotify(float value) {
    _value = Constrain(value);
    UpdateVisuals();
}

float Slider::NormalizedValue() const { return _max == _min ? 0 : (_value - _min) / (_max - _min); }

void Slider::SetNormalizedValue(float fraction) { SetValue(_min + (_max - _min) * std::clamp(fraction, 0.0f, 1.0f)); }

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    SetFromPointer(data);
}

void Slider::OnDrag(const PointerEventData& data) { SetFromPointer(data); }

float Slider::KeyStep() const { return _wholeNumbers ? 1.0f : std::abs(_max - _min) / 20; }

bool Slider::OnMove(MoveDirection direction) {
    if (direction != MoveDirection::Left && direction != MoveDirection::Right) return false;
    // A disabled slider still claims left and right, so the focus does not move off it sideways.
    if (!IsActiveAndEnabled() || !IsInteractable()) return true;
    // Right heads for _max, so on a range of 10 to 0 it lowers the value.
    const float sign = (direction == MoveDirection::Right) == (_max >= _min) ? 1.0f : -1.0f;
    SetValue(_value + sign * KeyStep());
    return true;
}

void Slider::SetFromPointer(const PointerEventData& data) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    const Canvas* canvas = GetObject().GetComponentInParent<Canvas>();
    const RectTransform* rect = GetComponent<RectTransform>();
    if (!canvas || !rect) return;
    const auto point = canvas->ScreenToCanvasPoint(data.Position);
    const UIRect area = rect->CanvasRect();
    if (!point || area.Width <= 0) return;
    SetNormalizedValue((point->x - area.X) / area.Width);
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    if (FillRect) {
        FillRect->AnchorMin.x = 0;
        FillRect->AnchorMax.x = t;
    }
    if (HandleRect) HandleRect->AnchorMin.x = HandleRect->AnchorMax.x = t;
}

}  // namespace runtime::ui
