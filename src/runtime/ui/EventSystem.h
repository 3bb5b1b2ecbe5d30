#pragma once
// Feeds the frame's pointer input (the mouse and every touch, event by event in the order they
// happened, and the mouse wheel) to a PointerRouter, then the keys and controllers to the focus
// (FocusNavigator). One per scene that has interactive canvases. The application routes every
// live event system right after it has read the frame's input, before any per-frame update, so
// what the interface takes is settled before the game reads its keys.
#include "runtime/core/Component.h"
#include "runtime/ui/FocusNavigator.h"
#include "runtime/ui/PointerRouter.h"

namespace runtime::ui {

class EventSystem : public Component {
public:
    /// Frame step 2 (application only): routes this frame's input through every live event system.
    static void RouteAll();
    /// The first live event system, or nullptr.
    static EventSystem* Current();

    FocusNavigator& Focus() { return _focus; }
    const PointerRouter& Router() const { return _router; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Route();

    PointerRouter _router;
    FocusNavigator _focus;
    std::vector<PointerSample> _samples;  // this frame's, kept to reuse its storage
    bool _mouseDown = false;              // as the last mouse event left it
};

}  // namespace runtime::ui
