#pragma once
// Keeps a fighter on its feet and moving, and carries out its two commands: WalkDirection
// (−1 forward, +1 back) and Attacking. Balance is no torque controller: while grounded the
// trunk carries a heavy angular drag, the head is pulled up, and the pose controller drives
// every joint toward a target pose whose feet are placed by a four-phase stepping cycle.
#include "game/wrestler/FallCause.h"
#include "game/wrestler/SteppingCycle.h"
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"
#include "runtime/core/Math.h"
#include "runtime/input/KeyCode.h"

#include <array>

namespace runtime::physics {
class RigidBody;
}
namespace Ragdolls::Engine::Physics {
class BodyPart;
struct IK;
}  // namespace Ragdolls::Engine::Physics

namespace Assets::Scripts {

class Wrestler;

class WrestlerLocomotion : public runtime::Component {
public:
    using RigidBody = runtime::physics::RigidBody;
    using BodyPart = Ragdolls::Engine::Physics::BodyPart;
    using KeyCode = runtime::input::KeyCode;
    using BoolDelegate = std::function<void(bool value)>;
    using IntDelegate = std::function<void(int value)>;
    using VoidDelegate = std::function<void(WrestlerLocomotion* locomotion)>;

    using WalkCycle = Assets::Scripts::WalkCycle;

    Assets::Scripts::Wrestler* Wrestler = nullptr;  ///< own fighter
    runtime::Ref<RigidBody> Hips;    ///< origin of the fighter's frames; takes the walk push
    runtime::Ref<RigidBody> Chest;
    runtime::Ref<runtime::Object> ChestTarget;  ///< frame of the hands' guard positions
    runtime::Ref<RigidBody> OpponentChest;      ///< what attacks aim at
    runtime::Ref<Assets::Scripts::Wrestler> Opponent;
    runtime::Ref<RigidBody> Spine;
    runtime::Ref<BodyPart> Head;
    runtime::Ref<runtime::Object> Orientation;  ///< heading frame: z up, −y forward
    bool Grounded = false;
    int GroundLayers = ~0;  ///< layer mask of the ground probe
    KeyCode AttackKey = KeyCode::None, WalkForward = KeyCode::None, WalkBack = KeyCode::None,
            ReloadScene = KeyCode::None;
    bool Stance = true;
    bool AdjustWalkVector = true;
    bool UpdateOrientation = true;
    bool AbleToFall = true;
    runtime::Event<bool> OnAttackingChanged;
    int OpponentLayer = 0;
    int DisqualificationLayer = 0;
    runtime::Ref<RigidBody> LeftFoot, RightFoot;
    float Angle = 0;         ///< instability: 0.4 upright and still, ≥ 1.4 lying down
    float GroundHeight = 0;  ///< world height of the last ground hit, m
    /// Of the hips above the floor when the fighter stands, m: hips at 75 % of it or more over
    /// the floor are standing, and no fall onto the opponent.
    float StandingHeight = 0;
    bool Failed = false;
    FallCause Cause = FallCause::None;  ///< why it failed, set with Failed
    float stepTime = 0.2f;   ///< minimum length of a stepping phase, s
    WalkCycle WalkStep = WalkCycle::LeftUp;
    float t = 0;             ///< time in the current phase, s
    bool Stagger = false;    ///< stepping mode, on for good once unstable
    runtime::Vector2 WalkVector{0, 0};  ///< foot-placement offset in the heading frame, m
    std::array<runtime::Ref<BodyPart>, 2> Hands;  ///< left, right
    float AttackTimer = 0;  ///< s into the current attack (101 once the push is over)
    bool AlignHands = false;
    bool PullHead = true;
    bool KeepFeetLevel = true;
    runtime::Event<int> OnWalkDirectionChanged;
    runtime::Event<WrestlerLocomotion*> OnFell;  ///< once, when the fighter fails
    bool DrawGizmos = false;

    bool Attacking() const { return _attacking; }
    void SetAttacking(bool value);
    int WalkDirection() const { return _walkDirection; }
    void SetWalkDirection(int value);

    void StartAttacking();
    void StopAttacking();
    /// Turns the fighter into a limp ragdoll, keeps `cause` and raises OnFell, once.
    void Fail(FallCause cause);

    /// Per frame, after the frame's physics steps.
    void OnUpdate();
    /// Before every physics step (s).
    void Simulate(float timeStep);

    int GroundLayer() const { return _groundLayer; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Balance and walking.
    void UpdateHeading();
    void ProbeGround();
    void UpdateWalkVector();
    void UpdateGrounded();
    void SetTrunkDrag(float angularDrag);
    // Control and attacks.
    void ReadInput();
    void PlaceHandTargets();
    bool OffTarget(const BodyPart& hand) const;
    void PushHands(float timeStep);
    void PullHandsTogether();
    void ApplyFallRules();
    bool StandsOverTheFloor() const;
    void DrawDebugShapes() const;
    void SetArmStrength(const char* part, float strength);

    Ragdolls::Engine::Physics::IK* _rightHandIK = nullptr;
    Ragdolls::Engine::Physics::IK* _leftHandIK = nullptr;
    Ragdolls::Engine::Physics::IK* _rightFootIK = nullptr;
    Ragdolls::Engine::Physics::IK* _leftFootIK = nullptr;
    bool _attacking = false;
    int _walkDirection = 0;
    int _groundLayer = 0;
    runtime::EventHandle _onUpdate = 0;
    runtime::EventHandle _onPrePhysics = 0;
};

}  // namespace Assets::Scripts
