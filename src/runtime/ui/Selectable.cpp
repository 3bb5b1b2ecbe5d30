#include "runtime/ui/Selectable.h"

#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Graphic.h"

namespace runtime::ui {

bool Selectable::IsInteractable() const { return Interactable && GroupState::Of(GetObject()).Interactable; }

SelectionState Selectable::CurrentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pressed && _hovered) return SelectionState::Pressed;
    if (_hovered) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::ApplyState() {
    if (!TargetGraphic) return;
    Color tint = Colors.Normal;
    switch (CurrentState()) {
    case SelectionState::Normal: tint = Colors.Normal; break;
    case SelectionState::Highlighted: tint = Colors.Highlighted; break;
    case SelectionState::Pressed: tint = Colors.Pressed; break;
    case SelectionState::Disabled: tint = Colors.Disabled; break;
    }
    const Color current = TargetGraphic->GetTint();
    if (current.r != tint.r || current.g != tint.g || current.b != tint.b || current.a != tint.a) TargetGraphic->SetTint(tint);
}

void Selectable::OnDisable() {
    _hovered = _pressed = false;
    ApplyState();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    _hovered = true;
    ApplyState();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    _hovered = false;
    ApplyState();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    _pressed = IsInteractable();
    ApplyState();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    _pressed = false;
    ApplyState();
}

}  // namespace runtime::ui
