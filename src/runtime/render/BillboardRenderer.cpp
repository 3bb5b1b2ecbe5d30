/*
 * Packs separate position, size and colour arrays into one particle array, and is listed in the
 * render registry only while enabled.
 */
#include "runtime/render/BillboardRenderer.h"

#include "runtime/render/RenderRegistry.h"

#include <stdexcept>

namespace runtime::render {

void BillboardRenderer::SetParticles(std::span<const Vector3> positions, std::span<const float> sizes,
                                     std::span<const Color> colors) {
    // Checked before anything is written, so a rejected call leaves the previous particles in
    // place.
    if (positions.size() != sizes.size() || positions.size() != colors.size())
        throw std::invalid_argument("billboard positions, sizes and colours differ in length");
    _particles.resize(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) _particles[i] = {positions[i], sizes[i], colors[i]};
}

void BillboardRenderer::OnEnable() { RenderRegistry<BillboardRenderer>::Add(this); }
void BillboardRenderer::OnDisable() { RenderRegistry<BillboardRenderer>::Remove(this); }

}  // namespace runtime::render
