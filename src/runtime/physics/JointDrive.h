#pragma once
#include <limits>

namespace runtime::physics {

/// How one angular degree of freedom of a joint may move.
enum class JointMotion { Locked, Limited, Free };

/// A spring-damper toward the joint's target rotation, solved implicitly by the constraint solver.
struct JointDrive {
    float PositionSpring = 0;  ///< N·m/rad
    float PositionDamper = 0;  ///< N·m·s/rad
    float MaximumForce = std::numeric_limits<float>::infinity();  ///< torque bound, N·m
};

}  // namespace runtime::physics
