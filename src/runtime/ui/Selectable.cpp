/*
 * Works out a control's state from its pointer flags, its focus flags and the interactable
 * switches, and keeps the target graphic's tint in step with it. Handlers record what happened and
 * then call ApplyState, which reads the state afresh through CurrentState, so no state is stored
 * that could go stale.
 */
#include "runtime/ui/Selectable.h"

#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/Image.h"

#include <algorithm>

namespace runtime::ui {

bool Selectable::IsInteractable() const { return Interactable && GroupState::Of(GetObject()).Interactable; }

bool Selectable::IsFocusable() const {
    if (!IsActiveAndEnabled() || !Interactable) return false;
    const GroupState group = GroupState::Of(GetObject());
    return group.Interactable && group.Alpha > 0;
}

SelectionState Selectable::CurrentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    // A press shows only while the pointer is still over the control; dragged off, it falls back,
    // and returning with the press held shows it again.
    if (_pressed && _hovered) return SelectionState::Pressed;
    if (_hovered || ShowsFocusRing()) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

float Selectable::FocusRingRadius(const UIRect& area) const {
    const auto* image = dynamic_cast<const Image*>(TargetGraphic.Get());
    const float multiplier = image ? image->PixelsPerUnitMultiplier() : 0;
    // A corner of 20 at multiplier 2 gives 10, and 17 with the ring; without an image or at
    // multiplier 0 nothing is divided and 7 remains.
    const float radius = multiplier > 0 ? image->CornerRadius() / multiplier : 0;
    return std::min({radius, area.Width * 0.5f, area.Height * 0.5f}) + FocusRingWidth;
}

void Selectable::SetFocus(bool focused, bool ringShown) {
    if (focused == _focused && ringShown == _ringShown) return;
    _focused = focused;
    _ringShown = ringShown;
    ApplyState();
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
    // Update comes through here each frame, so the tint is set only when it differs.
    if (current.r != tint.r || current.g != tint.g || current.b != tint.b || current.a != tint.a) TargetGraphic->SetTint(tint);
}

void Selectable::OnDisable() {
    // Otherwise a control hidden under the pointer could come back lit. The focus flags stay, as
    // SetFocus owns them.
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
