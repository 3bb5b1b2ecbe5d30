/*
 * Draws a start offset and a flight direction from the caller's generator, taking two random
 * numbers for a cone and three for a sphere.
 */
#include "runtime/particles/ParticleShape.h"

#include <cmath>
#include <numbers>

namespace runtime::particles {

ParticleSpawn SampleShape(const ShapeSettings& shape, std::mt19937& random) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float azimuth = 2 * std::numbers::pi_v<float> * unit(random);
    const Vector3 around{std::cos(azimuth), std::sin(azimuth), 0};
    if (shape.Type == EmitterShape::Cone) {
        // Particles further out on the disc lean further out, as a nozzle sprays.
        const float reach = std::sqrt(unit(random));
        // The square root fills the disc evenly by area: a draw of 0.25 gives reach 0.5, hence
        // half of Radius and half of Angle.
        const float tilt = reach * shape.Angle * Deg2Rad;
        return {around * (reach * shape.Radius), around * std::sin(tilt) + Vector3(0, 0, std::cos(tilt))};
    }
    // Uniform z spreads directions evenly over the sphere, and the cube root below fills the ball
    // evenly by volume.
    const float z = 2 * unit(random) - 1;
    const Vector3 direction = around * std::sqrt(std::max(0.0f, 1 - z * z)) + Vector3(0, 0, z);
    return {direction * (shape.Radius * std::cbrt(unit(random))), direction};
}

}  // namespace runtime::particles
