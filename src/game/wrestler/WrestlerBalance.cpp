// WrestlerLocomotion, part one: heading frame, ground probe, walk vector, grounded switch and
// the physics-step routine; the feet are placed by the shared SteppingCycle.
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/ragdoll/PuppetPoseControl.h"
#include "game/wrestler/KeyEmulation.h"
#include "game/wrestler/SteppingCycle.h"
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
constexpr Vector3 Up{0, 1, 0};
constexpr float GroundedHeight = 1.7f;  // hips above the ground, m
}  // namespace

void WrestlerLocomotion::UpdateHeading() {
    runtime::Transform& heading = Orientation->GetTransform();
    const Vector3 hips = Hips->Position();
    heading.SetPosition(hips);
    // With UpdateOrientation off, the frame still follows the hips but keeps its last heading.
    if (UpdateOrientation) heading.SetRotation(HeadingOver(Hips->GetTransform()));
}

void WrestlerLocomotion::ProbeGround() {
    // Without a hit, GroundHeight and the layer keep their last values, so the height tests go on
    // against the last known ground.
    if (auto hit = GroundUnder(Hips->Position(), GroundLayers)) {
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
    // Halves keys and balance alike: WalkForward with the centre of mass 0.2 m along y gives (0.2
    // + 1) * 0.5 = 0.6 m. Both keys together cancel out.
    WalkVector *= 0.5f;
}

void WrestlerLocomotion::SetTrunkDrag(float angularDrag) {
    for (const auto& body : {Chest, Spine, Hips})
        if (body) body->SetAngularDrag(angularDrag);
}

// Drag is written only when the state flips: 500 strongly resists turning of the trunk on the
// ground, 0.05 lets it tumble in the air. At exactly 1.7 m the state stays as it was.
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
        // 101 lies outside the range tested above, so the arm strengths are not written again
        // until the timer has been restarted.
        AttackTimer = 101;
    }
    PullHandsTogether();

    const runtime::Transform& heading = Orientation->GetTransform();
    // Acceleration mode ignores mass, so the push is 50 m/s² at every mass setting. A direction of
    // -1 pushes along the heading's -y, which is forward. It acts in the air too, as the Grounded
    // test comes later.
    Hips->AddForce(heading.TransformDirection({0, float(_walkDirection), 0}) * 50.0f, ForceMode::Acceleration);
    if (PullHead && Grounded && Head && !Head->Severed) Head->Body->AddForce(Up * 200.0f, ForceMode::Acceleration);
    if (KeepFeetLevel) {
        LeftFoot->SetRotation(heading.Rotation());
        RightFoot->SetRotation(heading.Rotation());
    }
    if (!Grounded) return;  // the joints keep driving toward the last pose

    // SteppingCycle keeps a reference to the rig, so this has to be a local that outlives it.
    const SteppingRig rig{*Hips, *Chest, *Spine, *LeftFoot, *RightFoot, heading, _leftFootIK->Effector->GetTransform(),
                          _rightFootIK->Effector->GetTransform(), GroundHeight, WalkVector, stepTime};
    // The four state fields go in by reference, so the cycle resumes where it left off although
    // its object is new each step. The pose is updated only after the foot targets have moved.
    SteppingCycle(rig, {Angle, WalkStep, t, Stagger}).PlaceFeet(timeStep);
    Wrestler->PoseControl->UpdatePose();
}

}  // namespace Assets::Scripts
