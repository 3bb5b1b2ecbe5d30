/*
 * Computes where the two foot targets go for one physics step. PlaceFeet first measures
 * instability into Angle; then either Stand keeps both targets below the spine and decides whether
 * stepping starts, or Step runs a cycle that lifts and places one foot while the other supports.
 * Phase, timer and Stagger live in the caller's fields, so the cycle carries on even if a new
 * object is made for each step.
 */
#include "game/wrestler/SteppingCycle.h"

#include "runtime/core/Transform.h"
#include "runtime/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

namespace Assets::Scripts {

using runtime::Vector3;

namespace {
constexpr Vector3 Down{0, -1, 0};
constexpr Vector3 Up{0, 1, 0};
constexpr float LeftSide = -0.2f, RightSide = 0.2f;
constexpr float FootDownHeight = 0.3f;  // a foot this close to the ground supports, m
}  // namespace

runtime::Quaternion HeadingOver(const runtime::Transform& hips) {
    const Vector3 look = -hips.Up();
    // Only the level part of the look direction enters the angle, so leaning hips may turn the
    // frame but do not tilt it. Looking along +x gives psi 90 and a middle Euler angle of 180.
    const float psi = std::atan2(look.x, look.z) * runtime::Rad2Deg;
    return runtime::Euler({-90, psi + 90, -90});
}

std::optional<runtime::physics::RaycastHit> GroundUnder(Vector3 hips, int layers) {
    return runtime::physics::Physics::Raycast(hips, Down, 5, layers);
}

void SteppingCycle::PlaceFeet(float timeStep) {
    const Vector3 chestVelocity = _rig.Chest.Velocity();
    const float uprightness = glm::dot(_rig.Hips.GetTransform().Forward(), Up);
    // Upright hips at rest give 1.4 - 1 = 0.4, hips lying flat give 1.4, and a chest speed of 2
    // m/s outweighs both. This has to come first, since the targets and the stance read Angle.
    _state.Angle = std::max(glm::length(runtime::Vector2(chestVelocity.x, chestVelocity.z)), 1.4f - uprightness);
    _rig.LeftFootTarget.SetRotation(_rig.Orientation.Rotation());
    _rig.RightFootTarget.SetRotation(_rig.Orientation.Rotation());
    if (_state.Stagger) {
        Step(timeStep);
    } else {
        Stand();
    }
}

bool SteppingCycle::Planted(const runtime::physics::RigidBody& foot) const {
    return foot.Position().y <= _rig.GroundHeight + FootDownHeight;
}

Vector3 SteppingCycle::Walk() const {
    return _rig.Orientation.TransformDirection({_rig.WalkVector.x, _rig.WalkVector.y, 0});
}

// The greater the instability, the higher the foot is lifted: Angle 0.4 puts the target 1.2 m
// below the hips, Angle 2 or more only 0.4 m.
Vector3 SteppingCycle::LiftTarget(float side) const {
    const runtime::Transform& hips = _rig.Hips.GetTransform();
    return _rig.Hips.Position() + hips.TransformDirection({side, 0, 0}) +
           Down * std::clamp(1.4f - 0.5f * _state.Angle, 0.4f, 1.4f);
}

Vector3 SteppingCycle::SupportTarget(float side, runtime::physics::RigidBody& foot) const {
    const runtime::Transform& hips = _rig.Hips.GetTransform();
    if (Planted(foot)) {
        foot.SetVelocity(-foot.Velocity());  // a planted foot is held still by undoing its motion
        return hips.TransformPoint({side, 0, -1.5f}) + Walk();
    }
    return _rig.Hips.Position() + hips.TransformDirection({side, 0, 0}) + Down * 1.5f;
}

Vector3 SteppingCycle::StepTarget(float side) const {
    const runtime::Transform& hips = _rig.Hips.GetTransform();
    const Vector3 p = _rig.Hips.Position();
    const Vector3 c = _rig.Chest.Position();
    const Vector3 v = _rig.Hips.Velocity();
    // Doubles the chest's level offset from the hips and adds 0.4 s of hip motion: a chest 0.1 m
    // ahead at 1 m/s puts the step 0.6 m ahead.
    const Vector3 ahead{p.x + 2 * (c.x - p.x) + 0.4f * v.x, _rig.GroundHeight, p.z + 2 * (c.z - p.z) + 0.4f * v.z};
    const Vector3 target = hips.TransformDirection({side, 0.04f, 0}) + ahead + Walk();
    // A foot that would cross in front of the other steps further along instead.
    const Vector3 j = hips.InverseTransformPoint(target);
    const bool crosses = side < 0 ? j.x > 0 : j.x < 0;
    // The length test comes first to keep normalize off a zero vector, whose result would not be
    // finite.
    if (glm::length(j) > 0 && std::abs(glm::normalize(j).y) < 0.3f && crosses)
        return hips.TransformPoint({j.x, 2 * j.y, j.z});
    return target;
}

void SteppingCycle::Step(float timeStep) {
    const runtime::Transform& hips = _rig.Hips.GetTransform();
    WalkCycle& walkStep = _state.WalkStep;
    float& t = _state.t;
    // Each phase may hand over to the next, which then runs in the same step.
    const auto phase = [&](Vector3 leftTarget, Vector3 rightTarget, bool canLeave, WalkCycle next) {
        _rig.LeftFootTarget.SetPosition(leftTarget);
        _rig.RightFootTarget.SetPosition(rightTarget);
        // After a handover t restarts at 0 and still gains timeStep below, so the next phase
        // begins with one step already on its clock.
        if (t >= _rig.stepTime && canLeave) {
            walkStep = next;
            t = 0;
        }
        t += timeStep;
    };
    if (walkStep == WalkCycle::LeftUp)
        phase(LiftTarget(LeftSide), SupportTarget(RightSide, _rig.RightFoot), Planted(_rig.RightFoot),
              WalkCycle::LeftStep);
    if (walkStep == WalkCycle::LeftStep)
        phase(StepTarget(LeftSide), hips.TransformPoint({RightSide, 0, -1.5f}), true,
              WalkCycle::RightUp);
    if (walkStep == WalkCycle::RightUp)
        phase(SupportTarget(LeftSide, _rig.LeftFoot), LiftTarget(RightSide), Planted(_rig.LeftFoot),
              WalkCycle::RightStep);
    // Its successor, LeftUp, is tested further up, so that phase waits for the next call.
    if (walkStep == WalkCycle::RightStep)
        phase(hips.TransformPoint({LeftSide, 0, -1.5f}), StepTarget(RightSide), true,
              WalkCycle::LeftUp);
}

void SteppingCycle::Stand() {
    const runtime::Transform& hips = _rig.Hips.GetTransform();
    const Vector3 base = _rig.Spine.Position() + 0.5f * _rig.Spine.GetTransform().Forward() + Down * 2.1f;
    _rig.RightFootTarget.SetPosition(base + hips.TransformDirection({RightSide, 0, 0}));
    _rig.LeftFootTarget.SetPosition(base + hips.TransformDirection({LeftSide, 0, 0}));
    _state.WalkStep = WalkCycle::LeftUp;
    // Passes 0.9 when the chest moves faster than 0.9 m/s or uprightness falls below 0.5, a lean
    // of more than 60 degrees. Stepping then begins at the next call, with the left foot.
    _state.Stagger = _state.Angle > 0.9f;
}

}  // namespace Assets::Scripts
