/*
 * Sends clicks through OnSubmit too, so one check of the state covers both.
 */
#include "runtime/ui/Button.h"

namespace runtime::ui {

void Button::OnPointerClick(const PointerEventData&) { OnSubmit(); }

void Button::OnSubmit() {
    if (IsActiveAndEnabled() && IsInteractable()) OnClick.RaiseGuarded("ui");
}

}  // namespace runtime::ui
