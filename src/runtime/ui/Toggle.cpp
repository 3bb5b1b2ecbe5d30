/*
 * Flips an on/off state. Clicks go through OnSubmit, so both inputs share its check that the
 * control is enabled and interactable; SetIsOn called from code skips that check.
 */
#include "runtime/ui/Toggle.h"

#include "runtime/ui/Graphic.h"

namespace runtime::ui {

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    SetIsOnWithoutNotify(on);
    OnValueChanged.RaiseGuarded("ui", on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowCheckmark();
}

void Toggle::ShowCheckmark() {
    if (Checkmark) Checkmark->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) { OnSubmit(); }

void Toggle::OnSubmit() {
    if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!_isOn);
}

}  // namespace runtime::ui
