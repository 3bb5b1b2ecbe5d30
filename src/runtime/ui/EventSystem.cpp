/*
 * Builds one list of pointer samples per frame, from the events that happened plus the pointers
 * that only stayed where they were, and passes it to the router and then to the focus. Enabling
 * and disabling keep the registry that RouteAll walks.
 */
#include "runtime/ui/EventSystem.h"

#include "runtime/input/Input.h"
#include "runtime/render/RenderRegistry.h"

#include <algorithm>

namespace runtime::ui {

namespace {

using input::Input;
using Registry = render::RenderRegistry<EventSystem>;

bool HasEvent(std::span<const PointerSample> samples, int id) {
    return std::any_of(samples.begin(), samples.end(), [id](const PointerSample& s) { return s.Id == id; });
}

}  // namespace

void EventSystem::RouteAll() {
    for (EventSystem* system : Registry::All()) system->Route();
}

EventSystem* EventSystem::Current() { return Registry::First(); }

void EventSystem::OnEnable() { Registry::Add(this); }
void EventSystem::OnDisable() { Registry::Remove(this); }

void EventSystem::Route() {
    _samples.clear();
    for (const input::PointerEvent& e : Input::PointerEvents()) {
        _samples.push_back({e.Id, e.Position, e.Down});
        if (e.Id == 0) _mouseDown = e.Down;
    }
    // Pointers that did nothing this frame are still there: the mouse always, a finger until lifted.
    if (!HasEvent(_samples, 0)) _samples.push_back({0, Input::MousePosition(), _mouseDown});
    // The wheel turns where the mouse ended the frame.
    const auto mouse = std::find_if(_samples.rbegin(), _samples.rend(), [](const PointerSample& s) { return s.Id == 0; });
    // The search cannot fail, as a sample with Id 0 was added above if there was none; going
    // backwards finds the last one.
    mouse->Scroll = Input::MouseScrollDelta();
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const input::Touch touch = Input::GetTouch(i);
        if (touch.FingerId != 0 && touch.Phase == input::TouchPhase::Stationary && !HasEvent(_samples, touch.FingerId))
            _samples.push_back({touch.FingerId, touch.Position, true});
    }
    // The router goes first because the focus asks it what each pressed pointer is over.
    _router.Process(_samples);
    _focus.Step(_router);
}

}  // namespace runtime::ui
