#include "RagdollTestKit.h"
#include "fixtures/HeadlessApp.h"
#include "game/frame/Clock.h"
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/ragdoll/PuppetPoseControl.h"
#include "runtime/core/Object.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/RigidBody.h"

#include <gtest/gtest.h>

using namespace Ragdolls::Engine::Physics;
using namespace runtime;

namespace {

// The whole chain from effector to body: IK on the target pose, drive targets through the joint
// frames, and joint limits that allow the bend. Hips held in the air, gravity on.
TEST(WrestlerReach, PhysicalHandsAndFeetFollowTheirEffectors) {
    const Vector3 forward(1, 0, 0), up(0, 1, 0), outward(0, 0, 1);  // the wrestler faces +x
    const struct {
        const char* chain;
        const char* part;
        Vector3 shift;  // m, from the rest position of the end
    } cases[] = {
        {"LeftHand", "Hand_L", 0.35f * forward + 0.35f * up},
        {"RightHand", "Hand_R", 0.4f * forward + 0.25f * up},
        {"LeftFoot", "Foot_L", 0.4f * forward + 0.3f * up},
        {"RightFoot", "Foot_R", 0.3f * forward + 0.2f * up - 0.1f * outward},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chain);
        fixtures::HeadlessApp app;
        physics::Physics::SetGravity({0, -10, 0});
        BuiltCharacter built = CharacterBuilder::Build(ragdoll_tests::Wrestler(), {0, 3, 0}, forward);
        built.BodyParts->SetBodyPartsMass(3);
        built.BodyParts->BodyParts[0]->Body->SetIsKinematic(true);
        IK& ik = built.PoseControl->IKList.at(c.chain);
        const Vector3 goal = ik.TargetPosition() + c.shift;
        ik.SetTargetPosition(goal);
        for (int i = 0; i < 150; ++i) {
            Ragdolls::Engine::Clock::OnUpdate.Raise();
            ragdoll_tests::Step(1);
        }
        const Vector3 reached = built.BodyParts->GetBodyPart(c.part)->BodyPosition();
        EXPECT_LT(glm::distance(reached, goal), 0.08f) << reached.x << "," << reached.y << "," << reached.z;
    }
}

}  // namespace
