#include "runtime/ui/EventSystem.h"

#include "runtime/input/Input.h"

namespace runtime::ui {

namespace {

// The mouse, then every finger but the mouse's own (finger 0).
void SampleInput(std::vector<PointerSample>& samples) {
    using input::Input;
    using input::TouchPhase;
    samples.assign(1, {0, Input::MousePosition(), Input::GetMouseButton(0)});
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const input::Touch touch = Input::GetTouch(i);
        if (touch.FingerId == 0) continue;
        const bool held = touch.Phase != TouchPhase::Ended && touch.Phase != TouchPhase::Canceled;
        samples.push_back({touch.FingerId, touch.Position, held});
    }
}

}  // namespace

void EventSystem::Update() {
    SampleInput(_samples);
    // Until a pointer shows up (a headless run never has one) nothing can be under it.
    const PointerSample& mouse = _samples.front();
    _pointerSeen = _pointerSeen || _samples.size() > 1 || mouse.Down || mouse.Position != Vector2(0, 0);
    if (_pointerSeen) _router.Process(_samples);
}

}  // namespace runtime::ui
