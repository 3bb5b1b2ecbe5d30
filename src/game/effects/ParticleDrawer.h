#pragma once
// Shows a particle system: hands its living particles to a billboard renderer on the same
// object every frame. Landed drops are drawn wider, so that drops on a surface spread into a
// puddle instead of staying round beads.
#include "runtime/core/Component.h"

#include <vector>

namespace runtime::particles {
class ParticleSystem;
}
namespace runtime::render {
class BillboardRenderer;
}

namespace Assets::Scripts {

class ParticleDrawer : public runtime::Component {
public:
    /// Drawn size of a landed particle ÷ its own size.
    float LandedSpread = 2.6f;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    runtime::particles::ParticleSystem* _system = nullptr;
    runtime::render::BillboardRenderer* _billboards = nullptr;
    std::vector<float> _sizes;  // m, reused each frame
};

}  // namespace Assets::Scripts
