#pragma once
// An on/off control: a click or a submit flips it; the check graphic is shown while it is on.
#include "runtime/core/Event.h"
#include "runtime/ui/Selectable.h"

namespace runtime::ui {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    /// Raised with the new state whenever it changes through SetIsOn or a click.
    Event<bool> OnValueChanged;
    /// Shown exactly while the toggle is on.
    Ref<Graphic> Checkmark;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(const PointerEventData& data) override;
    void OnSubmit() override;

private:
    void ShowCheckmark();
    bool _isOn = false;
};

}  // namespace runtime::ui
