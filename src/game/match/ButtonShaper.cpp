/*
 * Pointer events go through Reshape, which keeps at most one easing routine alive and restarts it
 * toward the new target.
 */
#include "game/match/ButtonShaper.h"

#include "runtime/core/Time.h"
#include "runtime/ui/Image.h"

#include <cmath>

namespace Ragdolls::Engine::UI {

using runtime::Time;

void ButtonShaper::OnPointerEnter(const runtime::ui::PointerEventData&) { Reshape(SelectedRoundness); }

void ButtonShaper::OnPointerExit(const runtime::ui::PointerEventData&) { Reshape(NormalRoundness); }

void ButtonShaper::Reshape(float targetRoundness) {
    // Without this stop, a quick enter and exit would leave two routines pulling toward different
    // targets.
    if (_shapeRoutine) StopRoutine(_shapeRoutine);
    _shapeRoutine = 0;
    if (GetObject().ActiveInHierarchy()) _shapeRoutine = StartRoutine(Selection(targetRoundness));
}

runtime::Routine ButtonShaper::Selection(float targetRoundness) {
    // Images must not be empty, since front() is read unchecked.
    while (std::abs(targetRoundness - Images.front()->PixelsPerUnitMultiplier()) > 0.1f) {
        // A share of the remaining gap, so the easing slows as it nears the target.
        const float t = Time::UnscaledDeltaTime() / TransitionTime;
        for (auto& image : Images) {
            image->SetPixelsPerUnitMultiplier(runtime::Lerp(image->PixelsPerUnitMultiplier(), targetRoundness, t));
            image->SetVerticesDirty();
        }
        co_await runtime::WaitForSecondsRealtime{Time::UnscaledDeltaTime()};
    }
    for (auto& image : Images) {
        image->SetPixelsPerUnitMultiplier(targetRoundness);
        image->SetVerticesDirty();
    }
}

}  // namespace Ragdolls::Engine::UI
