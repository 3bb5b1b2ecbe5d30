#pragma once
// Feeds the frame's pointer input (the mouse and every touch) to a PointerRouter. One per
// scene that has interactive canvases.
#include "runtime/core/Component.h"
#include "runtime/ui/PointerRouter.h"

namespace runtime::ui {

class EventSystem : public Component {
protected:
    void Update() override;

private:
    PointerRouter _router;
    std::vector<PointerSample> _samples;  // this frame's, kept to reuse its storage
    bool _pointerSeen = false;            // the mouse has moved or pressed, or a finger touched
};

}  // namespace runtime::ui
