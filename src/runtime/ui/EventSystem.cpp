#include "runtime/ui/EventSystem.h"

#include "runtime/input/Input.h"

namespace runtime::ui {

std::vector<PointerSample> EventSystem::SamplesFromInput() {
    using input::Input;
    using input::TouchPhase;
    std::vector<PointerSample> samples{{0, Input::MousePosition(), Input::GetMouseButton(0)}};
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const input::Touch touch = Input::GetTouch(i);
        if (touch.FingerId == 0) continue;  // the mouse, already sampled
        const bool held = touch.Phase != TouchPhase::Ended && touch.Phase != TouchPhase::Canceled;
        samples.push_back({touch.FingerId, touch.Position, held});
    }
    return samples;
}

void EventSystem::Update() {
    const std::vector<PointerSample> samples = SamplesFromInput();
    _router.Process(samples);
}

}  // namespace runtime::ui
