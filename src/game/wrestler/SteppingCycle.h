#pragma once
// The foot placement of the balance controller, shared by the fighter and the balance rig:
// the instability measure, then either the four-phase stepping cycle or the standing stance.
// It works on the caller's bodies and state by reference for one physics step.
#include "runtime/core/Math.h"
#include "runtime/physics/Physics.h"

#include <optional>

namespace runtime {
class Transform;
}
namespace runtime::physics {
class RigidBody;
}

namespace Assets::Scripts {

enum class WalkCycle { LeftUp = 0, LeftStep = 1, RightUp = 2, RightStep = 3 };

/// What the cycle reads: bodies, frames and this frame's readings.
struct SteppingRig {
    runtime::physics::RigidBody& Hips;
    runtime::physics::RigidBody& Chest;
    runtime::physics::RigidBody& Spine;
    runtime::physics::RigidBody& LeftFoot;
    runtime::physics::RigidBody& RightFoot;
    const runtime::Transform& Orientation;  ///< heading frame: z up, −y forward
    runtime::Transform& LeftFootTarget;     ///< the foot IK effectors
    runtime::Transform& RightFootTarget;
    float GroundHeight;           ///< m
    runtime::Vector2 WalkVector;  ///< m, in the heading frame
    float stepTime;               ///< s
};

/// What the cycle keeps between steps: the caller's own fields.
struct SteppingState {
    float& Angle;
    WalkCycle& WalkStep;
    float& t;  ///< s in the current phase
    bool& Stagger;
};

/// The heading frame's rotation over these hips: level, looking where the fighter faces (the
/// hips' up axis points to its back).
runtime::Quaternion HeadingOver(const runtime::Transform& hips);
/// What lies under the hips, at most 5 m down, among `layers`: the ground the feet are placed on.
std::optional<runtime::physics::RaycastHit> GroundUnder(runtime::Vector3 hips, int layers);

class SteppingCycle {
public:
    SteppingCycle(const SteppingRig& rig, SteppingState state) : _rig(rig), _state(state) {}
    /// Measures Angle, levels the foot targets, then steps (Stagger) or stands, for one step (s).
    void PlaceFeet(float timeStep);

private:
    void Step(float timeStep);
    void Stand();
    runtime::Vector3 LiftTarget(float side) const;
    runtime::Vector3 SupportTarget(float side, runtime::physics::RigidBody& foot) const;
    runtime::Vector3 StepTarget(float side) const;
    runtime::Vector3 Walk() const;
    bool Planted(const runtime::physics::RigidBody& foot) const;

    const SteppingRig& _rig;
    SteppingState _state;
};

}  // namespace Assets::Scripts
