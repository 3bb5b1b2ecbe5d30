#pragma once
// Sizes a world canvas to the screen's shape: always YSize units high, as wide as the
// screen's aspect ratio asks.
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"

#include <cstdint>

namespace runtime::ui {
class RectTransform;
}

namespace Ragdolls::Engine::UI {

class WorldCanvasScaler : public runtime::Component {
public:
    runtime::Ref<runtime::ui::RectTransform> Rect;
    std::int32_t YSize = 600;  ///< canvas units

    /// Applies the screen's current shape to `Rect`.
    void SetScale();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    runtime::EventHandle _readyHandle = 0;
};

}  // namespace Ragdolls::Engine::UI
