#include "game/effects/ParticleDrawer.h"

#include "runtime/core/Object.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/render/BillboardRenderer.h"

#include <span>
#include <stdexcept>

namespace Assets::Scripts {

void ParticleDrawer::Awake() {
    _system = GetObject().GetComponent<runtime::particles::ParticleSystem>();
    if (!_system) throw std::logic_error("ParticleDrawer needs a ParticleSystem on its object");
    _billboards = GetObject().GetComponent<runtime::render::BillboardRenderer>();
    if (!_billboards) _billboards = &GetObject().AddComponent<runtime::render::BillboardRenderer>();
}

void ParticleDrawer::LateUpdate() {
    const runtime::particles::ParticleData& data = _system->Particles();
    const auto count = std::size_t(data.Count);
    _sizes.resize(count);
    for (std::size_t i = 0; i < count; ++i) _sizes[i] = data.Sizes[i] * (data.Landed[i] ? LandedSpread : 1.0f);
    _billboards->SetParticles(std::span(data.Positions).first(count), _sizes, std::span(data.Colors).first(count));
}

}  // namespace Assets::Scripts
