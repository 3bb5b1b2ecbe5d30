/*
 * Builds small ragdolls and checks how a part is lost, how parts are wired to each other, and how
 * contacts are reported. Sever works down a whole limb and raises OnSever, while OnCut reports the
 * one joint that gave way and arrives during a physics step. The event tests therefore call Listen
 * first, act, call Step where a cut is due, and compare the recorded order. The HeadlessApp is
 * declared before the Doll in each test, so it exists when the parts are built and is destroyed
 * after them.
 */
#include "RagdollTestKit.h"
#include "fixtures/HeadlessApp.h"
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/ConfigurableJointWrapper.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "runtime/core/Object.h"
#include "runtime/core/SceneManager.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/RigidBody.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Ragdolls::Engine::Physics;
using namespace runtime;
using ragdoll_tests::Step;

namespace {

// Root with children A (which has child G) and B, in that sibling order, spread along x.
const char* const Tree = R"("parts": [
  {"name": "Root", "position": [0, 0, 0], "mass": 2, "shape": {"type": "box", "size": [0.2, 0.2, 0.2]}},
  {"name": "A", "parent": "Root", "position": [0.4, 0, 0], "mass": 1, "shape": {"type": "box", "size": [0.2, 0.2, 0.2]},
   "joint": {"axis": [1, 0, 0], "secondaryAxis": [0, 1, 0], "twist": [-30, 30], "swing": [30, 30], "spring": 50, "damper": 5, "maxForce": 100}},
  {"name": "G", "parent": "A", "position": [0.8, 0, 0], "mass": 1, "shape": {"type": "sphere", "radius": 0.1},
   "joint": {"axis": [1, 0, 0], "secondaryAxis": [0, 1, 0], "twist": [-30, 30], "swing": [30, 30], "spring": 50, "damper": 5, "maxForce": 100}},
  {"name": "B", "parent": "Root", "position": [-0.4, 0, 0], "mass": 1, "shape": {"type": "capsule", "radius": 0.08, "height": 0.3, "direction": 0},
   "joint": {"axis": [1, 0, 0], "secondaryAxis": [0, 1, 0], "twist": [-30, 30], "swing": [30, 30], "spring": 50, "damper": 5, "maxForce": 100}}
])";

// The handlers added by Listen capture this, so a Doll has to stay where it was built for as long
// as its parts can raise events. It is used as a local and not copied or moved.
struct Doll {
    BuiltCharacter built = CharacterBuilder::Build(ragdoll_tests::Character(Tree), {0, 3, 0});
    std::vector<std::string> events;

    BodyPart& Part(const std::string& name) { return *built.BodyParts->GetBodyPart(name); }
    // Writes both kinds of event into one list, so the order between severs and cuts can be
    // compared as well as the order within each kind. Call it before the action under test, as
    // earlier events are not recorded.
    void Listen() {
        for (const auto& part : built.BodyParts->BodyParts) {
            part->OnSever.Add([this](BodyPart* p) { events.push_back("sever " + p->Name); });
            part->OnCut.Add([this](float, BodyPart* p) { events.push_back("cut " + p->Name); });
        }
    }
};

using Events = std::vector<std::string>;

TEST(BodyPart, SeverRaisesBottomUpOnce) {
    fixtures::HeadlessApp app;
    Doll doll;
    doll.Listen();
    doll.Part("Root").Sever();
    // Children come before their parent and siblings keep their order: Root goes into A, which
    // goes into G, so G is raised first, then A, then B, and Root last.
    EXPECT_EQ(doll.events, (Events{"sever G", "sever A", "sever B", "sever Root"}));
    for (const auto& part : doll.built.BodyParts->BodyParts) EXPECT_TRUE(part->Severed) << part->Name;
    doll.events.clear();
    // Parts that are already severed stay silent, whether they are reached through Root or asked
    // directly as G is.
    doll.Part("Root").Sever();
    doll.Part("G").Sever();
    EXPECT_TRUE(doll.events.empty());
}

TEST(BodyPart, BrokenJointSeversTheLimbBeforeReportingTheCut) {
    fixtures::HeadlessApp app;
    Doll doll;
    doll.Listen();
    // Starts at -1, a value the test does not expect from the event, so the later comparison with
    // 0 also proves that the handler ran.
    float reportedForce = -1;
    doll.Part("A").OnCut.Add([&](float force, BodyPart*) { reportedForce = force; });
    // With a break force of 0 the joint gives way in the very next step, so one Step is enough.
    doll.Part("A").JointWrapper()->SetBreakForce(0);
    Step(1);
    EXPECT_EQ(doll.events, (Events{"sever G", "sever A", "cut A"}));
    EXPECT_EQ(reportedForce, 0);
    EXPECT_TRUE(doll.Part("A").IsCut);
    // G goes with the limb but its own joint to A is whole, so it counts as severed and not as
    // cut.
    EXPECT_FALSE(doll.Part("G").IsCut);
    EXPECT_FALSE(doll.Part("Root").Severed);
    EXPECT_FALSE(doll.Part("B").Severed);
}

TEST(BodyPart, CutSeversAtOnceAndTheStepReportsTheCut) {
    fixtures::HeadlessApp app;
    Doll doll;
    doll.Listen();
    doll.Part("A").Cut();
    // Only the severing happens inside Cut. The OnCut event waits for the step below, so code that
    // listens for it must not expect it when Cut returns.
    EXPECT_EQ(doll.events, (Events{"sever G", "sever A"}));
    EXPECT_TRUE(doll.Part("A").IsCut);
    Step(1);
    EXPECT_EQ(doll.events, (Events{"sever G", "sever A", "cut A"}));
    doll.Part("A").Cut();  // its joint is gone now
    doll.Part("Root").Cut();  // the root has none
    // Still the three events from before: neither of the last two calls adds one, and Root stays
    // whole because it has no joint to cut.
    EXPECT_EQ(doll.events.size(), 3u);
    EXPECT_FALSE(doll.Part("Root").Severed);
}

TEST(BodyPart, SetupFillsReferencesAndMakesOneOrigin) {
    fixtures::HeadlessApp app;
    Doll doll;
    BodyPart& a = doll.Part("A");
    EXPECT_EQ(a.Name, "A");
    // Ids count from 0 in the order of the parts list: Root 0, A 1, G 2, B 3.
    EXPECT_EQ(a.Id, 1);
    EXPECT_EQ(a.Parent.Get(), &doll.Part("Root"));
    ASSERT_EQ(doll.Part("Root").Children.size(), 2u);
    EXPECT_EQ(doll.Part("Root").Children[0].Get(), &a);
    EXPECT_EQ(doll.Part("Root").Children[1].Get(), &doll.Part("B"));
    ASSERT_EQ(a.Colliders.size(), 1u);
    ASSERT_TRUE(a.Target);
    EXPECT_EQ(a.Target->Name(), "A");
    EXPECT_EQ(a.Target->GetComponent<physics::RigidBody>(), nullptr);  // the target-pose bone

    EXPECT_EQ(doll.Part("Root").JointWrapper(), nullptr);
    EXPECT_EQ(a.JointWrapper(), a.GetComponent<ConfigurableJointWrapper>());
    EXPECT_NE(a.JointWrapper(), nullptr);

    ASSERT_TRUE(a.Origin);
    const Transform& origin = a.Origin->GetTransform();
    // The origin marker of A hangs under Root, not under A. It sits where A is attached at build
    // time and looks along the line from Root's centre of mass to A.
    EXPECT_EQ(origin.Parent(), &doll.Part("Root").GetTransform());
    EXPECT_LT(glm::distance(origin.Position(), a.BodyPosition()), 1e-4f);
    const Vector3 bone = glm::normalize(a.BodyPosition() - doll.Part("Root").Body->WorldCenterOfMass());
    EXPECT_LT(glm::distance(origin.Forward(), bone), 1e-4f);

    // Running the setup a second time must find the existing marker again. Without that, Root
    // would collect another A_Origin child on each call.
    doll.built.BodyParts->SetupBodyParts();
    int origins = 0;
    for (Transform* child : doll.Part("Root").GetTransform().Children()) origins += child->Name() == "A_Origin";
    EXPECT_EQ(origins, 1);
}

// A scene builder runs before any body has entered the world: the markers must still land on
// the parts, not at the origin.
TEST(BodyPart, OriginsSitOnTheirPartsInABuiltScene) {
    fixtures::HeadlessApp app;
    Scenes::RegisterAll();
    SceneManager::LoadScene("sandbox");
    app.Frames(1);
    auto* registry = Object::FindObjectOfType<PuppetBodyParts>();
    ASSERT_NE(registry, nullptr);
    for (const auto& part : registry->BodyParts) {
        // The marker is a child of the parent part, so a part without a parent is not asked for
        // one.
        if (!part->Parent) continue;
        ASSERT_TRUE(part->Origin) << part->Name;
        EXPECT_LT(glm::distance(part->Origin->GetTransform().Position(), part->TransformPosition()), 1e-3f) << part->Name;
    }
}

TEST(BodyPart, ReportsCollisionsWithTheGround) {
    fixtures::HeadlessApp app;
    physics::Physics::SetGravity({0, -10, 0});
    Object& ground = Object::Create("Ground");
    // The box is 1 high and centred at -0.5, which puts its top face at y = 0, about 3 below the
    // place where the doll is built.
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<physics::BoxCollider>().SetSize({10, 1, 10});
    Doll doll;
    std::vector<std::string> hits;
    for (const auto& part : doll.built.BodyParts->BodyParts)
        part->OnCollision.Add([&](const physics::Collision& c, BodyPart* p) {
            // Parts may also touch each other, so only contacts whose other collider belongs to
            // the ground are counted. The null check comes first because the collider is
            // dereferenced right after it.
            if (c.collider && &c.collider->GetObject() == &ground) hits.push_back(p->Name);
        });
    Step(150);
    EXPECT_FALSE(hits.empty());
}

}  // namespace
