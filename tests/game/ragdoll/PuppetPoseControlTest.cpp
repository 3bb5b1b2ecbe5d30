/*
 * Builds the bundled wrestler and checks how its pose control turns a target pose into joint drive
 * targets. Posed holds the built doll and reads or overwrites the drive rotations directly on the
 * joints, so a test can compare them before and after an UpdatePose call or a raised clock update.
 * Effectors are moved through IKList and reach the joints through UpdatePose. Each test creates
 * the HeadlessApp before the doll.
 */
#include "RagdollTestKit.h"
#include "fixtures/HeadlessApp.h"
#include "game/frame/Clock.h"
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/ragdoll/PuppetPoseControl.h"
#include "runtime/core/Object.h"
#include "runtime/physics/ConfigurableJoint.h"
#include "runtime/physics/Physics.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace Ragdolls::Engine::Physics;
using namespace runtime;

namespace {

// Members are initialised in declaration order, so built must stay ahead of pose, which refers
// into it. The constructor body runs last: the doll is already built when gravity is switched off.
struct Posed {
    Posed() { physics::Physics::SetGravity({0, 0, 0}); }
    BuiltCharacter built = CharacterBuilder::Build(ragdoll_tests::Wrestler(), {0, 3, 0}, {0, 0, 1});
    PuppetPoseControl& pose = *built.PoseControl;

    // Same order as JointMappings, so index i here belongs to JointMappings[i].
    std::vector<Quaternion> DriveTargets() const {
        std::vector<Quaternion> targets;
        for (const JointMapping& m : pose.JointMappings) targets.push_back(m.JointWrapper->Joint()->TargetRotation());
        return targets;
    }
    // The joints were built straight, so a bone at its rest rotation drives its joint by exactly
    // that rotation away from identity.
    void ExpectRestTargets(float tolerance) const {
        const CharacterDefinition& character = ragdoll_tests::Wrestler();
        const std::vector<Quaternion> targets = DriveTargets();
        for (std::size_t i = 0; i < targets.size(); ++i) {
            // Compares how far each rotation turns from identity, so the inverse that the drive
            // formula puts into the target makes no difference.
            const Vector3 rest = character.Parts[character.IndexOf(pose.JointMappings[i].Name)].RestRotation;
            EXPECT_NEAR(Angle(targets[i], Quaternion(1, 0, 0, 0)), Angle(Euler(rest), Quaternion(1, 0, 0, 0)), tolerance)
                << pose.JointMappings[i].Name;
        }
    }
    // Gives every joint the same non-identity target, so a later check can tell whether it was
    // rewritten.
    void ScrambleTargets() {
        for (const JointMapping& m : pose.JointMappings) m.JointWrapper->Joint()->SetTargetRotation(Euler({5, 7, 9}));
    }
};

TEST(PuppetPoseControl, SetupJointsMapsEveryJointDepthFirstToItsBone) {
    fixtures::HeadlessApp app;
    Posed doll;
    const auto& parts = ragdoll_tests::Wrestler().Parts;
    ASSERT_EQ(doll.pose.JointMappings.size(), parts.size() - 1);
    for (std::size_t i = 0; i < doll.pose.JointMappings.size(); ++i) {
        const JointMapping& m = doll.pose.JointMappings[i];
        // The root part has no joint, so joint i belongs to part i + 1: mapping 0 goes with
        // parts[1].
        EXPECT_EQ(m.Name, parts[i + 1].Name);
        ASSERT_TRUE(m.Target);
        EXPECT_EQ(m.Target->Name(), m.Name);
        EXPECT_TRUE(m.Target->GetTransform().IsChildOf(doll.pose.TargetPoseRoot->GetTransform()));
        EXPECT_EQ(&m.JointWrapper->GetObject(), &doll.built.BodyParts->BodyParts[i + 1]->GetObject());
    }
    for (const char* chain : {"LeftHand", "RightHand", "LeftFoot", "RightFoot"}) EXPECT_TRUE(doll.pose.IKList.contains(chain));
}

TEST(PuppetPoseControl, ChainsAreSolvedInTheOrderTheCharacterListsThem) {
    fixtures::HeadlessApp app;
    Posed doll;
    std::vector<std::string> listed, solved;
    for (const auto& chain : ragdoll_tests::Wrestler().Chains) listed.push_back(chain.Name);
    for (const auto& [name, ik] : doll.pose.IKList) solved.push_back(name);
    EXPECT_EQ(solved, listed);
    // Sorted by name, LeftFoot would come first of the four.
    EXPECT_NE(listed.front(), "LeftFoot") << "the character's order is not the names' order, or this shows nothing";
}

TEST(PuppetPoseControl, RestPoseGivesTheRestTargets) {
    fixtures::HeadlessApp app;
    Posed doll;
    // Without chains no effector bends the limbs; the scramble then makes sure the targets checked
    // come from this UpdatePose.
    doll.pose.IKList.clear();
    doll.ScrambleTargets();
    doll.pose.UpdatePose();
    doll.ExpectRestTargets(0.05f);
}

TEST(PuppetPoseControl, PlacesTheTargetPoseOnTheHips) {
    fixtures::HeadlessApp app;
    Posed doll;
    doll.pose.Hips->GetTransform().SetPositionAndRotation({2, 1, -1}, Euler({0, 70, 10}));
    doll.pose.UpdatePose();
    const Transform& root = doll.pose.TargetPoseRoot->GetTransform();
    EXPECT_LT(glm::distance(root.Position(), Vector3(2, 1, -1)), 1e-5f);
    EXPECT_LT(Angle(root.Rotation(), Euler({0, 70, 10})), 0.01f);
}

TEST(PuppetPoseControl, MovingAnEffectorDrivesOnlyItsChain) {
    fixtures::HeadlessApp app;
    const std::pair<const char*, std::set<std::string>> cases[] = {
        {"LeftHand", {"UpperArm_L", "LowerArm_L"}},
        {"RightHand", {"UpperArm_R", "LowerArm_R"}},
        {"LeftFoot", {"UpperLeg_L", "LowerLeg_L"}},
        {"RightFoot", {"UpperLeg_R", "LowerLeg_R"}},
    };
    for (const auto& [chain, joints] : cases) {
        SCOPED_TRACE(chain);
        Posed doll;
        // Takes the chains' solution at the starting effectors into the baseline, so the
        // difference comes from the shift alone.
        doll.pose.UpdatePose();
        const std::vector<Quaternion> before = doll.DriveTargets();
        IK& ik = doll.pose.IKList.at(chain);
        ik.SetTargetPosition(ik.TargetPosition() + Vector3(0.2f, 0.3f, 0.25f));
        doll.pose.UpdatePose();
        const std::vector<Quaternion> after = doll.DriveTargets();
        std::set<std::string> changed;
        for (std::size_t i = 0; i < after.size(); ++i)
            if (Angle(before[i], after[i]) > 0.5f) changed.insert(doll.pose.JointMappings[i].Name);
        // Set equality works both ways: a chain joint that stays put and an outside joint that
        // turns each break it.
        EXPECT_EQ(changed, joints);
        Object::Destroy(doll.built.Root.Get());
        app.Frames(1);
    }
}

TEST(PuppetPoseControl, AppliesThePoseEachFrameOnlyWhenAutomatic) {
    fixtures::HeadlessApp app;
    Posed doll;
    doll.pose.AutoUpdatePose = false;
    doll.ScrambleTargets();
    Ragdolls::Engine::Clock::OnUpdate.Raise();
    for (const Quaternion& q : doll.DriveTargets()) EXPECT_GT(Angle(q, Quaternion(1, 0, 0, 0)), 1.0f);
    doll.pose.AutoUpdatePose = true;
    Ragdolls::Engine::Clock::OnUpdate.Raise();
    // The chains are still in place here, so the tolerance is wider than the 0.05 used without
    // them.
    doll.ExpectRestTargets(0.5f);
    // AutoUpdatePose is still true, so being disabled must be enough to keep the scrambled
    // targets.
    doll.pose.SetEnabled(false);
    doll.ScrambleTargets();
    Ragdolls::Engine::Clock::OnUpdate.Raise();
    for (const Quaternion& q : doll.DriveTargets()) EXPECT_GT(Angle(q, Quaternion(1, 0, 0, 0)), 1.0f);
}

TEST(PuppetPoseControl, RewritingTheReadRotationKeepsTheBoneAndRedrivesTheJoint) {
    fixtures::HeadlessApp app;
    Posed doll;
    // Index 10 rests on the part order; the name check stops the test if the character's parts
    // change.
    JointMapping& knee = doll.pose.JointMappings[10];
    ASSERT_EQ(knee.Name, "LowerLeg_L");
    knee.Target->GetTransform().SetLocalRotation(Euler({40, 0, 0}));
    const Quaternion read = knee.TargetRotation();
    knee.SetTargetRotation(read);
    EXPECT_LT(Angle(knee.Target->GetTransform().LocalRotation(), read), 0.01f);
    // When read equals StartRotation the middle pair cancels, so the drive carries only the bend
    // away from the start.
    const Quaternion expected = knee.JointWrapper->JointToWorld * glm::inverse(read) * knee.JointWrapper->StartRotation *
                                knee.JointWrapper->WorldToJoint;
    EXPECT_LT(Angle(knee.JointWrapper->Joint()->TargetRotation(), expected), 0.01f);
}

}  // namespace
