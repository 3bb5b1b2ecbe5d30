#pragma once

namespace runtime::physics {

/// How AddForce and AddTorque interpret their vector.
enum class ForceMode {
    Force,           ///< N (or N·m), spread over the next step, scaled by 1/mass
    Acceleration,    ///< m/s² (or rad/s²), spread over the next step, mass-independent
    Impulse,         ///< N·s (or N·m·s), applied at once
    VelocityChange,  ///< m/s (or rad/s), applied at once, mass-independent
};

}  // namespace runtime::physics
