#pragma once
// Plays a sound when the pointer moves onto the control.
#include "runtime/core/Component.h"
#include "runtime/ui/PointerHandlers.h"

#include <string>

namespace Assets::Scripts {

class UISelectionSound : public runtime::Component, public runtime::ui::IPointerEnterHandler {
public:
    std::string SoundName = "Select";

    void OnPointerEnter(const runtime::ui::PointerEventData& data) override;
};

}  // namespace Assets::Scripts
