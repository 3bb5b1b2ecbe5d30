#pragma once
// A control that raises OnClick when clicked, or submitted from the keyboard or a controller,
// while interactable.
#include "runtime/core/Event.h"
#include "runtime/ui/Selectable.h"

namespace runtime::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> OnClick;
    void OnPointerClick(const PointerEventData& data) override;
    void OnSubmit() override;
};

}  // namespace runtime::ui
