#include "runtime/ui/Button.h"

namespace runtime::ui {

void Button::OnPointerClick(const PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) OnClick.RaiseGuarded("ui");
}

}  // namespace runtime::ui
