#pragma once
// A horizontal value control: pressing or dragging on it sets the value from the pointer's
// place across its rect. The value stays in [MinValue, MaxValue] and, with WholeNumbers, is
// rounded. The fill rect stretches to the value and the handle rect sits at it. Focused, the
// left and right keys step the value by KeyStep.
#include "runtime/core/Event.h"
#include "runtime/ui/Selectable.h"

namespace runtime::ui {

class RectTransform;

class Slider : public Selectable, public IDragHandler {
public:
    /// Raised with the new value whenever it changes through SetValue or the pointer.
    Event<float> OnValueChanged;
    Ref<RectTransform> FillRect;
    Ref<RectTransform> HandleRect;

    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    bool WholeNumbers() const { return _wholeNumbers; }
    /// Sets the range; the value is clamped into it (reporting the change, if any).
    void SetRange(float min, float max);
    void SetWholeNumbers(bool whole);

    float Value() const { return _value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// The value as a fraction of the range, 0..1.
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

    /// One key step: 1 for whole numbers, else a twentieth of the range.
    float KeyStep() const;

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    bool OnMove(MoveDirection direction) override;

protected:
    void OnEnable() override;

private:
    float Constrain(float value) const;
    void SetFromPointer(const PointerEventData& data);
    void UpdateVisuals();
    float _min = 0, _max = 1;
    bool _wholeNumbers = false;
    float _value = 0;
};

}  // namespace runtime::ui
