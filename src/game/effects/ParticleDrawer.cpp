/*
 * Copies the living particles of the system on its object to a billboard renderer in LateUpdate,
 * widening the landed ones through a size buffer of its own. Awake must run first, since it finds
 * both components and throws without a particle system.
 */
#include "game/effects/ParticleDrawer.h"

#include "runtime/core/Object.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/render/BillboardRenderer.h"

#include <algorithm>
#include <span>
#include <stdexcept>

namespace Assets::Scripts {

void ParticleDrawer::Awake() {
    _system = GetObject().GetComponent<runtime::particles::ParticleSystem>();
    if (!_system) throw std::logic_error("ParticleDrawer needs a ParticleSystem on its object");
    _billboards = GetObject().GetComponent<runtime::render::BillboardRenderer>();
    if (!_billboards) _billboards = &GetObject().AddComponent<runtime::render::BillboardRenderer>();
    // Sized once for a full system, so a frame with more drops than before allocates nothing.
    const auto most = std::size_t(std::max(0, _system->Settings().MaxParticles));
    _sizes.reserve(most);
    _billboards->Reserve(most);
}

void ParticleDrawer::LateUpdate() {
    const runtime::particles::ParticleData& data = _system->Particles();
    const auto count = std::size_t(data.Count);
    _sizes.resize(count);
    // With a spread of 2.6, a landed drop of size 0.01 is drawn at 0.026; the particle's own size
    // stays unchanged.
    for (std::size_t i = 0; i < count; ++i) _sizes[i] = data.Sizes[i] * (data.Landed[i] ? LandedSpread : 1.0f);
    // The spans are cut to the living count, matching the sizes.
    _billboards->SetParticles(std::span(data.Positions).first(count), _sizes, std::span(data.Colors).first(count));
}

}  // namespace Assets::Scripts
