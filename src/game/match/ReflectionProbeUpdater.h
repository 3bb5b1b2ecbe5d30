#pragma once
// Re-renders the reflection probe on the same object whenever the object has moved more than
// about 0.71 m (squared distance 0.5 m²) since the last capture.
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"
#include "runtime/core/Math.h"

namespace runtime::render {
class ReflectionProbe;
}

namespace Ragdolls::Engine::Snippets {

class ReflectionProbeUpdater : public runtime::Component {
public:
    runtime::Ref<runtime::render::ReflectionProbe> _probe;
    runtime::Vector3 _lastPosition{0, 0, 0};  ///< world, m

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnUpdate();
    runtime::EventHandle _onUpdate = 0;
};

}  // namespace Ragdolls::Engine::Snippets
