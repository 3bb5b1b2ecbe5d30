/*
 * Keeps one ragdoll stepping and standing until its head sinks too near the ground. Enabling it
 * takes pose updates over from PoseControl, keeps pointers into its IK list and joint mappings,
 * and hooks the clock twice. The per-frame hook refreshes the heading, ground height, hand targets
 * and walk vector; the pre-physics hook uses these to place the feet and then updates the pose. A
 * coroutine throws cubes alongside. Nothing here clears Failed once it is set, and from then on
 * the pre-physics hook does nothing.
 */
#include "game/devtools/Balance.h"

#include "game/devtools/GizmoBar.h"
#include "game/frame/Clock.h"
#include "game/frame/RuntimeGizmos.h"
#include "game/ragdoll/ConfigurableJointWrapper.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/ragdoll/PuppetPoseControl.h"
#include "runtime/core/Object.h"
#include "runtime/core/SceneManager.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/RigidBody.h"
#include "runtime/render/MeshRenderer.h"

#include <cmath>

namespace Ragdolls::Testing {

using Assets::Scripts::GroundUnder;
using Assets::Scripts::HeadingOver;
using Engine::Clock;
using runtime::Vector3;
using runtime::input::Input;
using runtime::input::KeyCode;

namespace {
constexpr float FailHeadHeight = 0.7f;  // head above the ground, m

/// Fully saturated, full-value colour of `hue` in [0, 1].
runtime::Color Hue(float hue) {
    // One channel of the usual piecewise-linear hue wheel; the offsets 5, 3 and 1 shift the same
    // curve for red, green and blue. For hue 0, k is 5, 3 and 1, giving 1, 0 and 0, which is red.
    // For hue 1/3, k is 1, 5 and 3, giving green.
    const auto channel = [hue](float offset) {
        const float k = std::fmod(offset + hue * 6, 6.0f);
        return 1 - std::max(0.0f, std::min({k, 4 - k, 1.0f}));
    };
    return {channel(5), channel(3), channel(1), 1};
}
}  // namespace

void Balance::OnEnable() {
    _onUpdate = Clock::OnUpdate.Add([this] { OnUpdate(); });
    auto& chains = PoseControl->IKList;
    _rightHandIK = &chains.at("RightHand");
    _leftHandIK = &chains.at("LeftHand");
    _rightFootIK = &chains.at("RightFoot");
    _leftFootIK = &chains.at("LeftFoot");
    // Simulate calls UpdatePose itself, after the feet have been placed for that step.
    PoseControl->AutoUpdatePose = false;
    runtime::Time::SetTimeScale(1);
    // Emptied first so that enabling again does not list a joint twice. Mappings without a wrapper
    // are left out, which lets SwitchDrag use the wrapper unchecked. The entries point into
    // JointMappings, so that list must not be resized while they are in use.
    LimitlessJoints.clear();
    for (auto& mapping : PoseControl->JointMappings)
        if (mapping.JointWrapper && !mapping.JointWrapper->UseLimits()) LimitlessJoints.push_back(&mapping);
    BodyParts->SetSelfCollisionEnabled(false);
    _onPrePhysics = Clock::OnPrePhysics.Add([this](float step) { Simulate(step); });
    StartRoutine(Bullying());
}

// Both handlers capture this and must be gone before the component is. The cube coroutine is not
// stopped here: it ends when its loop next tests Enabled().
void Balance::OnDisable() {
    Clock::OnUpdate.Remove(_onUpdate);
    Clock::OnPrePhysics.Remove(_onPrePhysics);
}

// Simulate tests Failed before calling this, so it gets here once. Limits go on for all wrapped
// joints, including those listed in LimitlessJoints.
void Balance::Fail() {
    Failed = true;
    for (auto& mapping : PoseControl->JointMappings) {
        if (!mapping.JointWrapper) continue;
        mapping.JointWrapper->SetStrength(10);
        mapping.JointWrapper->SetUseLimits(true);
        mapping.JointWrapper->SetConnectedMassScale(1);
    }
    SetTrunkDrag(0.05f);
    BodyParts->SetSelfCollisionEnabled(true);
}

void Balance::SetTrunkDrag(float perSecond) {
    for (const auto& body : {Chest, Spine, Hips})
        if (body) body->SetAngularDrag(perSecond);
}

void Balance::UpdateHeading() {
    runtime::Transform& heading = Orientation->GetTransform();
    heading.SetPosition(Hips->Position());
    heading.SetRotation(HeadingOver(Hips->GetTransform()));
}

void Balance::ProbeGround() {
    // With no hit the last height stays, so the head test in Simulate goes on against the last
    // ground found.
    if (auto hit = GroundUnder(Hips->Position(), GroundLayers))
        GroundHeight = hit->point.y;
}

void Balance::PlaceHands() {
    if (Angle > 0.9f) {  // brace against the fall
        const Vector3 brace = Chest->Position() - 10.0f * Chest->Velocity();
        _rightHandIK->SetTargetPosition(brace);
        _leftHandIK->SetTargetPosition(brace);
        return;
    }
    const runtime::Transform& hips = Hips->GetTransform();
    // The first offset turns with the hips, while the second is added in world space and stays
    // straight down. With unrotated, unscaled hips at height 1 the target is at 1 - 0.2 - 0.2 =
    // 0.6.
    _leftHandIK->SetTargetPosition(hips.TransformPoint({-0.5f, -0.2f, 0}) + Vector3(0, -0.2f, 0));
    _rightHandIK->SetTargetPosition(hips.TransformPoint({0.5f, -0.2f, 0}) + Vector3(0, -0.2f, 0));
}

void Balance::ReadKeys() {
    if (Input::GetKeyDown(KeyCode::R))
        runtime::SceneManager::LoadSceneAsync(runtime::SceneManager::ActiveScene().BuildIndex());
    if (Input::GetKeyDown(KeyCode::G)) {
        DrawGizmos = !DrawGizmos;
        runtime::Time::SetTimeScale(DrawGizmos ? 0.5f : 1);
    }
    if (Input::GetKeyDown(KeyCode::B)) Bully = !Bully;
    if (Input::GetKeyDown(KeyCode::H) && Hints) Hints->SetActive(!Hints->ActiveSelf());
    // Rebuilt from the held keys each frame, so releasing them stops the shift and opposite keys
    // cancel. W with D gives (-0.5, 0.5).
    WalkVector = {0, 0};
    if (Input::GetKey(KeyCode::W)) WalkVector.y += 1;
    if (Input::GetKey(KeyCode::S)) WalkVector.y -= 1;
    if (Input::GetKey(KeyCode::A)) WalkVector.x += 1;
    if (Input::GetKey(KeyCode::D)) WalkVector.x -= 1;
    WalkVector *= 0.5f;
}

void Balance::SwitchDrag() {
    // Compared with world height 0, not with the ground: the rig's floor sits below it.
    const float y = Hips->Position().y;
    // UseDrag makes each branch act on a crossing rather than on every frame. Going from -0.1 to
    // 0.1 restores low drag and joint limits once; at exactly 0 the current state stays.
    if (UseDrag && y > 0) {
        SetTrunkDrag(0.05f);
        for (auto* mapping : LimitlessJoints) mapping->JointWrapper->SetUseLimits(true);
        UseDrag = false;
    } else if (!UseDrag && y < 0) {
        SetTrunkDrag(50);
        for (auto* mapping : LimitlessJoints) mapping->JointWrapper->SetUseLimits(false);
        UseDrag = true;
    }
}

void Balance::OnUpdate() {
    UpdateHeading();
    ProbeGround();
    PlaceHands();
    ReadKeys();
    SwitchDrag();
    if (!Failed && DrawGizmos) DrawShapes();
}

void Balance::DrawShapes() const {
    // The gizmo matrix is shared state, and the spheres are given in world positions, so it has to
    // be identity here. DrawGizmoBar restores identity after each bone.
    RuntimeGizmos::matrix = runtime::Matrix4(1);
    const runtime::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    RuntimeGizmos::DrawSphere(_leftFootIK->TargetPosition(), 0.2f, red, 18);
    RuntimeGizmos::DrawSphere(_rightFootIK->TargetPosition(), 0.2f, red, 18);
    for (const auto& mapping : PoseControl->JointMappings) {
        const runtime::Transform& bone = mapping.Target->GetTransform();
        if (const runtime::Transform* parent = bone.Parent())
            DrawGizmoBar(bone.Position(), parent->Position(), 0.1f, blue);
    }
}

void Balance::Simulate(float timeStep) {
    if (Failed) return;
    // With ground at 0.1 m the ragdoll fails once its head is at 0.8 m or lower.
    if (Head->GetTransform().Position().y <= GroundHeight + FailHeadHeight) Fail();  // this step still runs
    // Rig and cycle are built afresh for each step, so anything that must last between steps has
    // to live in this component.
    const Assets::Scripts::SteppingRig rig{*Hips, *Chest, *Spine, *LeftFoot, *RightFoot, Orientation->GetTransform(),
                                           _leftFootIK->Effector->GetTransform(), _rightFootIK->Effector->GetTransform(),
                                           GroundHeight, WalkVector, stepTime};
    Assets::Scripts::SteppingCycle(rig, {Angle, WalkStep, t, Stagger}).PlaceFeet(timeStep);
    // Must follow PlaceFeet, so that the pose is solved for the foot targets of this step.
    PoseControl->UpdatePose();
}

// Handles one cube at a time: throw, wait 1 to 2 seconds, destroy. While Bully is off or no cube
// maker is set it yields each frame, since looping without a wait would hang the game.
runtime::Routine Balance::Bullying() {
    while (Enabled()) {
        if (!Bully || !Cube) {
            co_await runtime::NextFrame{};
            continue;
        }
        std::uniform_real_distribution<float> unit(-1, 1), rise(-0.1f, 0.5f), zero(0, 1), wait(1, 2);
        const float a = unit(_random), b = rise(_random), c = unit(_random);
        RigidBody& cube = Cube(Chest->Position() + 3.0f * glm::normalize(Vector3(a, b, c)));
        // Speed grows with distance: 3 m away gives 30 m/s, so without drag or gravity the cube
        // would arrive in about 0.1 s from any start.
        cube.SetVelocity((Spine->Position() - cube.Position()) * 10.0f);
        if (auto* look = cube.GetObject().GetComponentInChildren<runtime::render::MeshRenderer>())
            look->Tint = Hue(zero(_random));
        // The cube may be destroyed by something else during the wait, such as a scene reload, so
        // a Ref is kept and tested before Destroy.
        runtime::Ref<runtime::Object> thrown = &cube.GetObject();
        co_await runtime::WaitForSeconds{wait(_random)};
        if (thrown) runtime::Object::Destroy(thrown.Get());
    }
}

}  // namespace Ragdolls::Testing
