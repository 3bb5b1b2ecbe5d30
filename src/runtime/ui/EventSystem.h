#pragma once
// Feeds the frame's pointer input (the mouse and every touch) to a PointerRouter. One per
// scene that has interactive canvases.
#include "runtime/core/Component.h"
#include "runtime/ui/PointerRouter.h"

namespace runtime::ui {

class EventSystem : public Component {
public:
    PointerRouter& Router() { return _router; }
    /// The frame's pointer samples read from the input layer.
    static std::vector<PointerSample> SamplesFromInput();

protected:
    void Update() override;

private:
    PointerRouter _router;
};

}  // namespace runtime::ui
