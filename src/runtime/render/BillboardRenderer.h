#pragma once
// Camera-facing round sprites (particles): positions, sizes and colours handed in each frame,
// drawn alpha-blended after the opaque scene, in the cameras that see the object's layer.
#include "runtime/core/Component.h"
#include "runtime/core/Math.h"

#include <memory>
#include <span>
#include <vector>

namespace runtime::render {

class Material;

class BillboardRenderer : public Component {
public:
    struct Particle {
        Vector3 Position;  ///< world, m
        float Size;        ///< diameter, m
        runtime::Color Color;
    };

    /// Replaces the particles; all spans have the same length (throws std::invalid_argument).
    void SetParticles(std::span<const Vector3> positions, std::span<const float> sizes, std::span<const Color> colors);
    void Clear() { _particles.clear(); }
    /// Room for `count` particles, so that handing in as many later allocates nothing.
    void Reserve(std::size_t count) { _particles.reserve(count); }
    const std::vector<Particle>& Particles() const { return _particles; }
    /// Optional own material (shader "Particle" when empty).
    std::shared_ptr<render::Material> Material;

protected:
    void OnEnable() override;
    void OnDisable() override;
private:
    std::vector<Particle> _particles;
};

}  // namespace runtime::render
