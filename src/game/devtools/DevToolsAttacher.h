#pragma once
// With --dev: puts the rigid-body dragger and the testing camera on the main camera of every
// scene that loads, starting the camera in free flight where the scene left it.
#include "runtime/core/Component.h"

namespace Ragdolls::Testing {

class DevToolsAttacher : public runtime::Component {
public:
    /// Creates the persistent attacher once.
    static void Install();

protected:
    void Update() override;

private:
    runtime::Ref<runtime::Object> _equipped;  // the camera object last given the tools
};

}  // namespace Ragdolls::Testing
