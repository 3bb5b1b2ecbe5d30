#pragma once
// Rounds a button's images up while the pointer is over it and back when it leaves, easing
// their corner multiplier toward the target over real frames.
#include "runtime/core/Component.h"
#include "runtime/ui/PointerHandlers.h"

#include <vector>

namespace runtime::ui {
class Image;
}

namespace Ragdolls::Engine::UI {

class ButtonShaper : public runtime::Component, public runtime::ui::IPointerEnterHandler, public runtime::ui::IPointerExitHandler {
public:
    /// The images reshaped together; the first one's multiplier decides when the shape is reached.
    std::vector<runtime::Ref<runtime::ui::Image>> Images;
    float TransitionTime = 1;     ///< s of real time that set the easing rate
    float SelectedRoundness = 1;  ///< multiplier while the pointer is over the button
    float NormalRoundness = 1;    ///< multiplier otherwise

    void OnPointerEnter(const runtime::ui::PointerEventData& data) override;
    void OnPointerExit(const runtime::ui::PointerEventData& data) override;
    /// Eases every image toward `targetRoundness`, then snaps to it once within 0.1.
    runtime::Routine Selection(float targetRoundness);

private:
    void Reshape(float targetRoundness);
    runtime::RoutineId _shapeRoutine = 0;
};

}  // namespace Ragdolls::Engine::UI
