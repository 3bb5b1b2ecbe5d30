// WrestlerLocomotion, part one: heading frame, ground probe, walk vector, grounded switch and
// the physics-step routine with its stepping cycle.
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/ragdoll/PuppetPoseControl.h"
#include "game/wrestler/KeyEmulation.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

namespace Assets::Scripts {

using runtime::Vector3;
using runtime::physics::ForceMode;

namespace {
constexpr Vector3 Down{0, -1, 0};
constexpr Vector3 Up{0, 1, 0};
constexpr float LeftSide = -0.2f, RightSide = 0.2f;
constexpr float GroundedHeight = 1.7f;  // hips above the ground, m
constexpr float FootDownHeight = 0.3f;  // a foot this close to the ground supports, m
}  // namespace

void WrestlerLocomotion::UpdateHeading() {
    runtime::Transform& heading = Orientation->GetTransform();
    const Vector3 hips = Hips->Position();
    heading.SetPosition(hips);
    if (!UpdateOrientation) return;
    // The hips' up axis points to the fighter's back: look the other way, level.
    const Vector3 look = -Hips->GetTransform().Up();
    const float psi = std::atan2(look.x, look.z) * runtime::Rad2Deg;
    heading.SetRotation(runtime::Euler({-90, psi + 90, -90}));
}

void WrestlerLocomotion::ProbeGround() {
    if (auto hit = runtime::physics::Physics::Raycast(Hips->Position(), Down, 5, GroundLayers)) {
        GroundHeight = hit->point.y;
        if (hit->collider) _groundLayer = hit->collider->GetObject().Layer();
    }
}

void WrestlerLocomotion::UpdateWalkVector() {
    WalkVector = {0, 0};
    if (AdjustWalkVector) {
        const Vector3 local = Orientation->GetTransform().InverseTransformPoint(Wrestler->BodyParts->CenterOfMass);
        WalkVector = {local.x, local.y};
    }
    if (KeyEmulation::GetKey(WalkForward)) WalkVector.y += 1;
    if (KeyEmulation::GetKey(WalkBack)) WalkVector.y -= 1;
    WalkVector *= 0.5f;
}

void WrestlerLocomotion::SetTrunkDrag(float angularDrag) {
    for (const auto& body : {Chest, Spine, Hips})
        if (body) body->SetAngularDrag(angularDrag);
}

void WrestlerLocomotion::UpdateGrounded() {
    const float h = Hips->Position().y - GroundHeight;
    if (Grounded && h > GroundedHeight) {
        Grounded = false;
        SetTrunkDrag(0.05f);
    } else if (!Grounded && h < GroundedHeight) {
        Grounded = true;
        SetTrunkDrag(500);
    }
}

void WrestlerLocomotion::Simulate(float timeStep) {
    if (Failed) return;
    PushHands(timeStep);
    if (AttackTimer >= 0.1f && AttackTimer < 100) {  // the push is over: arms go loose, once
        SetArmStrength("UpperArm_L", 30);
        SetArmStrength("UpperArm_R", 30);
        SetArmStrength("LowerArm_L", 40);
        SetArmStrength("LowerArm_R", 40);
        AttackTimer = 101;
    }
    PullHandsTogether();

    const runtime::Transform& heading = Orientation->GetTransform();
    Hips->AddForce(heading.TransformDirection({0, float(_walkDirection), 0}) * 50.0f, ForceMode::Acceleration);
    if (PullHead && Grounded && Head && !Head->Severed) Head->Body->AddForce(Up * 200.0f, ForceMode::Acceleration);
    if (KeepFeetLevel) {
        LeftFoot->SetRotation(heading.Rotation());
        RightFoot->SetRotation(heading.Rotation());
    }
    if (!Grounded) return;  // the joints keep driving toward the last pose

    const Vector3 chestVelocity = Chest->Velocity();
    const float uprightness = glm::dot(Hips->GetTransform().Forward(), Up);
    Angle = std::max(glm::length(runtime::Vector2(chestVelocity.x, chestVelocity.z)), 1.4f - uprightness);
    _leftFootIK->Effector->GetTransform().SetRotation(heading.Rotation());
    _rightFootIK->Effector->GetTransform().SetRotation(heading.Rotation());
    if (Stagger) {
        RunSteppingCycle(timeStep);
    } else {
        PlaceFeetStanding();
    }
    Wrestler->PoseControl->UpdatePose();
}

Vector3 WrestlerLocomotion::LiftTarget(float side) const {
    const runtime::Transform& hips = Hips->GetTransform();
    return Hips->Position() + hips.TransformDirection({side, 0, 0}) + Down * std::clamp(1.4f - 0.5f * Angle, 0.4f, 1.4f);
}

Vector3 WrestlerLocomotion::SupportTarget(float side, RigidBody& foot) const {
    const runtime::Transform& hips = Hips->GetTransform();
    if (foot.Position().y <= GroundHeight + FootDownHeight) {
        foot.SetVelocity(-foot.Velocity());  // a planted foot is held still by undoing its motion
        const Vector3 walk = Orientation->GetTransform().TransformDirection({WalkVector.x, WalkVector.y, 0});
        return hips.TransformPoint({side, 0, -1.5f}) + walk;
    }
    return Hips->Position() + hips.TransformDirection({side, 0, 0}) + Down * 1.5f;
}

Vector3 WrestlerLocomotion::StepTarget(float side) const {
    const runtime::Transform& hips = Hips->GetTransform();
    const Vector3 p = Hips->Position();
    const Vector3 c = Chest->Position();
    const Vector3 v = Hips->Velocity();
    const Vector3 walk = Orientation->GetTransform().TransformDirection({WalkVector.x, WalkVector.y, 0});
    const Vector3 ahead{p.x + 2 * (c.x - p.x) + 0.4f * v.x, GroundHeight, p.z + 2 * (c.z - p.z) + 0.4f * v.z};
    const Vector3 target = hips.TransformDirection({side, 0.04f, 0}) + ahead + walk;
    // A foot that would cross in front of the other steps further along instead.
    const Vector3 j = hips.InverseTransformPoint(target);
    const bool crosses = side < 0 ? j.x > 0 : j.x < 0;
    if (glm::length(j) > 0 && std::abs(glm::normalize(j).y) < 0.3f && crosses)
        return hips.TransformPoint({j.x, 2 * j.y, j.z});
    return target;
}

void WrestlerLocomotion::RunSteppingCycle(float timeStep) {
    const runtime::Transform& hips = Hips->GetTransform();
    auto& left = _leftFootIK->Effector->GetTransform();
    auto& right = _rightFootIK->Effector->GetTransform();
    const auto planted = [&](const RigidBody& foot) { return foot.Position().y <= GroundHeight + FootDownHeight; };
    // Each phase may hand over to the next, which then runs in the same step.
    const auto phase = [&](WalkCycle current, Vector3 leftTarget, Vector3 rightTarget, bool canLeave, WalkCycle next) {
        if (WalkStep != current) return;
        left.SetPosition(leftTarget);
        right.SetPosition(rightTarget);
        if (t >= stepTime && canLeave) {
            WalkStep = next;
            t = 0;
        }
        t += timeStep;
    };
    if (WalkStep == WalkCycle::LeftUp)
        phase(WalkCycle::LeftUp, LiftTarget(LeftSide), SupportTarget(RightSide, *RightFoot), planted(*RightFoot),
              WalkCycle::LeftStep);
    if (WalkStep == WalkCycle::LeftStep)
        phase(WalkCycle::LeftStep, StepTarget(LeftSide), hips.TransformPoint({RightSide, 0, -1.5f}), true,
              WalkCycle::RightUp);
    if (WalkStep == WalkCycle::RightUp)
        phase(WalkCycle::RightUp, SupportTarget(LeftSide, *LeftFoot), LiftTarget(RightSide), planted(*LeftFoot),
              WalkCycle::RightStep);
    if (WalkStep == WalkCycle::RightStep)
        phase(WalkCycle::RightStep, hips.TransformPoint({LeftSide, 0, -1.5f}), StepTarget(RightSide), true,
              WalkCycle::LeftUp);
}

void WrestlerLocomotion::PlaceFeetStanding() {
    const runtime::Transform& hips = Hips->GetTransform();
    const Vector3 base = Spine->Position() + 0.5f * Spine->GetTransform().Forward() + Down * 2.1f;
    _rightFootIK->Effector->GetTransform().SetPosition(base + hips.TransformDirection({RightSide, 0, 0}));
    _leftFootIK->Effector->GetTransform().SetPosition(base + hips.TransformDirection({LeftSide, 0, 0}));
    WalkStep = WalkCycle::LeftUp;
    Stagger = Angle > 0.9f;
}

}  // namespace Assets::Scripts
