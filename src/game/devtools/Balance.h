#pragma once
// A stand-alone rig for tuning balance and stepping on one ragdoll: the fighter's stepping cycle
// and standing stance with the same constants, keys to shift the feet (W/A/S/D), cubes thrown at
// the ragdoll (B), slow motion with debugging shapes (G), help (H) and reload (R).
// No opponent, attack, health or events.
#include "game/wrestler/SteppingCycle.h"
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"
#include "runtime/core/Math.h"

#include <functional>
#include <random>
#include <vector>

namespace runtime::physics {
class RigidBody;
}
namespace Ragdolls::Engine::Physics {
class PuppetBodyParts;
class PuppetPoseControl;
struct IK;
struct JointMapping;
}  // namespace Ragdolls::Engine::Physics

namespace Ragdolls::Testing {

class Balance : public runtime::Component {
public:
    using RigidBody = runtime::physics::RigidBody;
    using WalkCycle = Assets::Scripts::WalkCycle;
    /// Makes one thrown cube at a world position (m); the rig gives it speed and colour.
    using CubeTemplate = std::function<RigidBody&(runtime::Vector3 position)>;

    runtime::Ref<Engine::Physics::PuppetPoseControl> PoseControl;
    runtime::Ref<Engine::Physics::PuppetBodyParts> BodyParts;
    runtime::Ref<RigidBody> Hips, Chest, Spine;
    runtime::Ref<runtime::Object> Head;         ///< the head's node
    runtime::Ref<runtime::Object> Orientation;  ///< heading frame: z up, −y forward
    bool UseDrag = false;  ///< the trunk is in its high-drag state
    runtime::Ref<runtime::Object> Hints;  ///< help panel, H toggles it
    std::vector<Engine::Physics::JointMapping*> LimitlessJoints;  ///< had no limits when enabled
    int GroundLayers = ~0;
    runtime::Ref<RigidBody> LeftFoot, RightFoot;
    float Angle = 0;
    float GroundHeight = 0;  ///< m
    bool Failed = false;
    float stepTime = 0.2f;   ///< s
    WalkCycle WalkStep = WalkCycle::LeftUp;
    float t = 0;             ///< s in the current phase
    bool Stagger = false;
    runtime::Vector2 WalkVector{0, 0};  ///< m, in the heading frame
    CubeTemplate Cube;
    bool Bully = false;
    bool DrawGizmos = false;

    /// Goes limp for good.
    void Fail();
    /// Per frame.
    void OnUpdate();
    /// Before every physics step (s).
    void Simulate(float timeStep);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateHeading();
    void ProbeGround();
    void PlaceHands();
    void ReadKeys();
    void SwitchDrag();
    void SetTrunkDrag(float perSecond);
    void DrawShapes() const;
    runtime::Routine Bullying();

    Engine::Physics::IK* _rightHandIK = nullptr;
    Engine::Physics::IK* _leftHandIK = nullptr;
    Engine::Physics::IK* _rightFootIK = nullptr;
    Engine::Physics::IK* _leftFootIK = nullptr;
    std::mt19937 _random{0xb0117};
    runtime::EventHandle _onUpdate = 0;
    runtime::EventHandle _onPrePhysics = 0;
};

}  // namespace Ragdolls::Testing
