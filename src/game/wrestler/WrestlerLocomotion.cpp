// WrestlerLocomotion, part two: enabling, input, attacks, hand targets and falling.
#include "game/wrestler/WrestlerLocomotion.h"

#include "game/effects/AudioManager.h"
#include "game/frame/Clock.h"
#include "game/frame/RuntimeGizmos.h"
#include "game/match/model/MatchState.h"
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/ConfigurableJointWrapper.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/ragdoll/PuppetPoseControl.h"
#include "game/wrestler/KeyEmulation.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerHealth.h"
#include "runtime/core/SceneManager.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/RigidBody.h"

#include <stdexcept>

namespace Assets::Scripts {

using Ragdolls::Engine::Clock;
using runtime::Vector3;
using runtime::physics::ForceMode;

static constexpr const char* Tag = "locomotion";
static constexpr float StandingShare = 0.75f;  // of the standing height: hips this high stand

void WrestlerLocomotion::OnEnable() {
    _onUpdate = Clock::OnUpdate.Add([this] { OnUpdate(); });
    // The four pointers below point into this list and are kept for later frames, so its entries
    // must outlive them. A missing chain makes at() throw here.
    auto& chains = Wrestler->PoseControl->IKList;
    _rightHandIK = &chains.at("RightHand");
    _leftHandIK = &chains.at("LeftHand");
    _rightFootIK = &chains.at("RightFoot");
    _leftFootIK = &chains.at("LeftFoot");
    Wrestler->PoseControl->AutoUpdatePose = false;  // only Simulate updates the pose
    Wrestler->BodyParts->SetSelfCollisionEnabled(false);
    _onPrePhysics = Clock::OnPrePhysics.Add([this](float step) { Simulate(step); });
    // Called directly because SetAttacking(false) does nothing when no attack is on; this gives
    // the arms their resting strength from the start.
    StopAttacking();
}

void WrestlerLocomotion::OnDisable() {
    Clock::OnUpdate.Remove(_onUpdate);
    Clock::OnPrePhysics.Remove(_onPrePhysics);
}

// Only a change of value starts or stops an attack, so repeating the current value neither resets
// AttackTimer nor notifies anyone.
void WrestlerLocomotion::SetAttacking(bool value) {
    if (value != _attacking) {
        if (value) {
            StartAttacking();
        } else {
            StopAttacking();
        }
        OnAttackingChanged.RaiseGuarded(Tag, value);  // handlers still read the old value
    }
    _attacking = value;
}

void WrestlerLocomotion::SetWalkDirection(int value) {
    // As with attacking, the event comes before the store: handlers must use their argument, since
    // WalkDirection() still returns the old value.
    if (value != _walkDirection) OnWalkDirectionChanged.RaiseGuarded(Tag, value);
    _walkDirection = value;
}

void WrestlerLocomotion::SetArmStrength(const char* part, float strength) {
    auto* bodyPart = Wrestler->BodyParts->GetBodyPart(part);
    if (!bodyPart) throw std::logic_error(std::string("the rig has no part named ") + part);
    // A missing part is an error, but a part without a joint wrapper is simply passed over.
    if (auto* joint = bodyPart->JointWrapper()) joint->SetStrength(strength);
}

void WrestlerLocomotion::StartAttacking() {
    const float left = Hands[0]->Severed ? 300 : 100;  // a handless arm swings harder
    const float right = Hands[1]->Severed ? 300 : 100;
    SetArmStrength("UpperArm_L", left);
    SetArmStrength("LowerArm_L", left);
    SetArmStrength("UpperArm_R", right);
    SetArmStrength("LowerArm_R", right);
    for (const char* name : {"UpperArm_L", "LowerArm_L", "UpperArm_R", "LowerArm_R", "Hand_L", "Hand_R"})
        Wrestler->BodyParts->GetBodyPart(name)->Body->SetMass(1);
}

void WrestlerLocomotion::StopAttacking() {
    // A fighter without health gets slack arms, so releasing the attack key after a fall does not
    // stiffen the ragdoll again.
    const bool alive = Wrestler->Health->Health() > 0;
    SetArmStrength("UpperArm_L", alive ? 60 : 0);
    SetArmStrength("UpperArm_R", alive ? 60 : 0);
    SetArmStrength("LowerArm_L", alive ? 160 : 0);
    SetArmStrength("LowerArm_R", alive ? 160 : 0);
    // PushHands pushes only while this is below 0.1, so resetting it here readies the next attack.
    AttackTimer = 0;
}

void WrestlerLocomotion::Fail(FallCause cause) {
    // The first cause wins: a fighter beaten on health who then loses the head keeps
    // FallCause::Health. Setting the flag before OnFell is raised also stops a handler from
    // entering again.
    if (Failed) return;
    Failed = true;
    Cause = cause;
    for (auto& mapping : Wrestler->PoseControl->JointMappings) {
        if (!mapping.JointWrapper) continue;
        mapping.JointWrapper->SetStrength(10);
        mapping.JointWrapper->SetUseLimits(true);
        mapping.JointWrapper->SetConnectedMassScale(1);
    }
    SetTrunkDrag(0.05f);
    // OnEnable switched this off for the standing fighter; the limp limbs now have to collide with
    // each other.
    Wrestler->BodyParts->SetSelfCollisionEnabled(true);
    // Raised last, so handlers find the cause set and the joints already slack. WrestlerDamage
    // answers by setting health to 0.
    OnFell.Raise(this);
}

void WrestlerLocomotion::OnUpdate() {
    UpdateHeading();
    ProbeGround();
    // Input comes before the hand targets, so an attack key pressed in this frame already moves
    // them in this frame.
    ReadInput();
    PlaceHandTargets();
    if (KeyEmulation::GetKeyDown(ReloadScene))
        runtime::SceneManager::LoadScene(runtime::SceneManager::ActiveScene().BuildIndex());
    UpdateWalkVector();
    UpdateGrounded();
    // A failed fighter still reads input and places its targets above; only the fall rules and the
    // debug shapes end here.
    if (Failed) return;
    if (AbleToFall) ApplyFallRules();
    if (DrawGizmos) DrawDebugShapes();
}

void WrestlerLocomotion::DrawDebugShapes() const {
    RuntimeGizmos::matrix = runtime::Matrix4(1);
    RuntimeGizmos::DrawSphere(Wrestler->BodyParts->CenterOfMass, 0.2f, {0, 1, 0, 1}, 18);
    RuntimeGizmos::DrawSphere(_leftFootIK->Effector->GetTransform().Position(), 0.2f, {1, 0, 0, 1}, 18);
    RuntimeGizmos::DrawSphere(_rightFootIK->Effector->GetTransform().Position(), 0.2f, {1, 0, 0, 1}, 18);
    // Each bone of the target pose as a thin box from its node up to its parent node.
    for (const auto& mapping : Wrestler->PoseControl->JointMappings) {
        if (!mapping.Target) continue;
        const runtime::Transform& node = mapping.Target->GetTransform();
        const runtime::Transform* parent = node.Parent();
        if (!parent) continue;
        const Vector3 from = node.Position(), to = parent->Position();
        // Read from right to left: the unit box, which spans y 0 to 1, is stretched to the bone's
        // length, turned from the y axis toward the parent and moved to the node. A 0.4 long bone
        // gives a box of 0.1 by 0.4 by 0.1.
        RuntimeGizmos::matrix = glm::translate(runtime::Matrix4(1), from) *
                                glm::mat4_cast(runtime::FromToRotation({0, 1, 0}, to - from)) *
                                glm::scale(runtime::Matrix4(1), Vector3(0.1f, glm::distance(from, to), 0.1f));
        RuntimeGizmos::DrawBox({0, 0.5f, 0}, {1, 1, 1}, {0, 0, 1, 1});
    }
    // The matrix is shared by all gizmo drawing, so it must not keep the last bone's frame.
    RuntimeGizmos::matrix = runtime::Matrix4(1);
}

void WrestlerLocomotion::ReadInput() {
    // A running count of key transitions, so a press never seen going down still counts up.
    if (KeyEmulation::GetKeyDown(WalkForward)) SetWalkDirection(_walkDirection - 1);
    // Opposite keys cancel out. Holding forward gives -1, adding back gives 0, letting go of
    // forward gives +1, and letting go of back returns to 0.
    if (KeyEmulation::GetKeyUp(WalkForward)) SetWalkDirection(_walkDirection + 1);
    if (KeyEmulation::GetKeyDown(WalkBack)) SetWalkDirection(_walkDirection + 1);
    if (KeyEmulation::GetKeyUp(WalkBack)) SetWalkDirection(_walkDirection - 1);
    if (KeyEmulation::GetKeyDown(AttackKey)) {
        SetAttacking(true);
    } else if (KeyEmulation::GetKeyUp(AttackKey)) {
        SetAttacking(false);
    }
}

bool WrestlerLocomotion::OffTarget(const BodyPart& hand) const {
    // Measured in the opponent chest's own frame, so the limits turn with the opponent. A hand at
    // (0, -0.3, 0) is off target and one at (0.4, 0, 0.1) is not; x plays no part.
    const Vector3 q = OpponentChest->GetTransform().InverseTransformPoint(hand.Body->Position());
    return q.y < -0.25f || q.z > 0.15f;
}

void WrestlerLocomotion::PlaceHandTargets() {
    const runtime::Transform& chestNode = OpponentChest->GetTransform();
    const Vector3 aim = OpponentChest->WorldCenterOfMass();
    const Vector3 front = -Orientation->GetTransform().Up();
    // The cases are tried in order: attack, guard, bracing, arms at the sides. Angle therefore
    // counts only when Stance is off.
    if (Stance && _attacking) {
        for (auto [ik, hand] : {std::pair{_leftHandIK, Hands[0]}, std::pair{_rightHandIK, Hands[1]}}) {
            runtime::Transform& effector = ik->Effector->GetTransform();
            // An off-target hand takes x and y from the opponent's chest and z from its effector,
            // then moves one unit forward: aim (2, 1.2, 0.1), effector z 0.3 and front (1, 0, 0)
            // give (3, 1.2, 0.3).
            effector.SetPosition(OffTarget(*hand) ? Vector3(aim.x, aim.y, effector.Position().z) + front
                                                  : chestNode.TransformPoint({0, 0, 0.75f}));
        }
    } else if (Stance) {
        const runtime::Transform& guard = ChestTarget->GetTransform();
        _leftHandIK->Effector->GetTransform().SetPosition(guard.TransformPoint({-0.3f, -0.4f, 0.4f}));
        _rightHandIK->Effector->GetTransform().SetPosition(guard.TransformPoint({0.3f, -0.4f, 0.4f}));
    } else if (Angle > 0.9f) {
        // The hands reach against the motion: a chest at (0, 1, 0) moving at (0.2, 0, 0) puts both
        // targets at (-2, 1, 0).
        const Vector3 brace = Chest->Position() - 10.0f * Chest->Velocity();
        _rightHandIK->Effector->GetTransform().SetPosition(brace);
        _leftHandIK->Effector->GetTransform().SetPosition(brace);
    } else {
        const runtime::Transform& hips = Hips->GetTransform();
        _leftHandIK->Effector->GetTransform().SetPosition(hips.TransformPoint({-0.5f, -0.2f, 0}) + Vector3(0, -0.2f, 0));
        _rightHandIK->Effector->GetTransform().SetPosition(hips.TransformPoint({0.5f, -0.2f, 0}) + Vector3(0, -0.2f, 0));
    }
}

void WrestlerLocomotion::PushHands(float timeStep) {
    // Limits the push to the start of an attack. With steps of 0.03 s the timer reads 0, 0.03,
    // 0.06 and 0.09, so four steps push and the fifth, at 0.12, does not.
    if (!(AttackTimer < 0.1f && _attacking)) return;
    const Vector3 aim = OpponentChest->WorldCenterOfMass();
    const Vector3 back = Orientation->GetTransform().Up();
    for (const auto& hand : Hands) {
        if (!hand || hand->Severed) continue;
        const Vector3 p = hand->Body->Position();
        // Normalizing keeps the push equally strong at any distance. Subtracting back adds a unit
        // of forward motion to the x and y offset.
        const Vector3 direction = OffTarget(*hand) ? glm::normalize(Vector3(aim.x - p.x, aim.y - p.y, 0) - back)
                                                   : OpponentChest->GetTransform().Forward();
        hand->Body->AddForce(700.0f * direction, ForceMode::Acceleration);
    }
    AttackTimer += timeStep;
}

void WrestlerLocomotion::PullHandsTogether() {
    if (!AlignHands) return;
    if (Hands[0]->Severed || Hands[1]->Severed) {
        // Losing one hand clears the flag, so later calls stop at the first check.
        AlignHands = false;
        return;
    }
    const Vector3 p0 = Hands[0]->Body->Position(), p1 = Hands[1]->Body->Position();
    // The two forces are equal and opposite and grow with the gap: hands 0.1 apart in x are each
    // pulled with 500. The z offset is ignored.
    Hands[0]->Body->AddForce(5000.0f * Vector3(p1.x - p0.x, p1.y - p0.y, 0));
    Hands[1]->Body->AddForce(5000.0f * Vector3(p0.x - p1.x, p0.y - p1.y, 0));
}

// The ground probe finds an opponent's arm under a fighter who stands upright over it as readily
// as an opponent under one who has gone down on top of it: only the height of the hips over the
// floor beneath, the opponent left out, tells them apart.
bool WrestlerLocomotion::StandsOverTheFloor() const {
    // Clears the opponent's bit in the mask, so the ray passes through an opponent lying
    // underneath.
    const int floorLayers = GroundLayers & ~(1 << OpponentLayer);
    const auto floor = runtime::physics::Physics::Raycast(Hips->Position(), {0, -1, 0}, 5, floorLayers);
    // With a StandingHeight of 1, hips 0.8 above the floor stand and hips at 0.6 do not. No floor
    // within 5 units counts as not standing.
    return floor && Hips->Position().y - floor->point.y >= StandingShare * StandingHeight;
}

void WrestlerLocomotion::ApplyFallRules() {
    const Vector3 com = Wrestler->BodyParts->CenterOfMass;
    if (glm::length(com) < 1e-5f) return;  // not computed yet
    // Height above the last ground hit, which may be the opponent's body and not the floor.
    const float c = com.y - GroundHeight;
    if (_groundLayer == DisqualificationLayer && c < 0.5f) Fail(FallCause::Outside);
    if (_groundLayer == OpponentLayer && c < (MatchState::Current.WinnerDetermined ? 1.0f : 0.3f) && !StandsOverTheFloor()) {
        // The sound comes before Fail because OnFell handlers may change the match state tested
        // here. Once Failed is set, OnUpdate no longer reaches this rule.
        if (!MatchState::Current.RoundEnded) AudioManager::PlayAudioEffect("Slip", true, true, 1, 1);
        Fail(FallCause::OnOpponent);
    }
}

}  // namespace Assets::Scripts
