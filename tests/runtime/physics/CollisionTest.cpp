/*
 * Drops and overlaps bodies in a stepped world and checks which collisions are reported, with what
 * data, and which are suppressed by layer, pair or joint. The fixture supplies a static ground
 * with a Recorder. Each test adds its own bodies, steps the world by hand and then reads the
 * recorders and the resting positions. Where an object is destroyed, an application frame runs
 * before anything that depends on its absence.
 */
#include "PhysicsScene.h"
#include "runtime/physics/LayerRules.h"

#include <gtest/gtest.h>

namespace physics_test {
namespace {

class CollisionTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so the app is up before the ground is created,
    // and the ground exists before its recorder is attached.
    fixtures::HeadlessApp app;
    // A centre at y = -0.5 and a height of 1 put the top face at y = 0. Layer 1 is what the layer
    // test later pairs with layer 4.
    BoxCollider& ground = StaticBox({0, -0.5f, 0}, {10, 1, 10}, 1);
    Recorder& groundRecorder = ground.GetObject().AddComponent<Recorder>();
};

TEST_F(CollisionTest, OneBeginPerNewPairAndNoneWhileItPersists) {
    // The ball's lowest point starts at 1.25 - 0.25 = 1 m, so it lands after about 0.45 s at about
    // 4.4 m/s. The 2 s of steps leave plenty of time at rest, in which a repeated begin would show
    // up.
    RigidBody& ball = SphereBody({0, 1.25f, 0}, 0.25f, 2);
    Recorder& ballRecorder = ball.GetObject().AddComponent<Recorder>();
    Steps(200);  // falls 1 m, lands, rests
    ASSERT_EQ(ballRecorder.Begins.size(), 1u);
    ASSERT_EQ(groundRecorder.Begins.size(), 1u);

    const Collision& hit = ballRecorder.Begins.front();
    EXPECT_EQ(hit.collider.Get(), &ground);
    EXPECT_FALSE(hit.rigidbody) << "the ground is static";
    EXPECT_NEAR(glm::length(hit.RelativeVelocity), std::sqrt(2 * 9.81f * 1.0f), 0.3f) << "impact speed";
    EXPECT_GT(hit.RelativeVelocity.y, 0) << "the ground comes up at the ball";
    ASSERT_FALSE(hit.Contacts.empty());
    EXPECT_NEAR(hit.Contacts.front().Point.y, 0, 0.05f);
    EXPECT_GT(hit.Contacts.front().Normal.y, 0.9f) << "from the ground toward the ball";
    EXPECT_GT(hit.Impulse.y, 0) << "the ground pushes the ball up";
    EXPECT_EQ(groundRecorder.Begins.front().rigidbody.Get(), &ball);
    // Both sides record the same contact, each with the normal pointing toward itself, so the
    // ground's copy is flipped.
    EXPECT_LT(groundRecorder.Begins.front().Contacts.front().Normal.y, -0.9f);

    ball.SetPosition({0, 2, 0});  // leave, then land again: a new pair
    Steps(200);
    EXPECT_EQ(ballRecorder.Begins.size(), 2u);
}

TEST_F(CollisionTest, StaticGeometryFollowsItsTransform) {
    ground.GetTransform().SetPosition({0, 1.5f, 0});  // top face now at y = 2
    RigidBody& ball = SphereBody({0, 3, 0}, 0.25f);
    Steps(150);
    // Top face at 2 plus the radius 0.25. Had the collider stayed at its old place, the ball would
    // end up far lower.
    EXPECT_NEAR(ball.Position().y, 2.25f, 0.03f);
}

TEST_F(CollisionTest, ATriangleMeshIsStaticGround) {
    Object& floor = Place("mesh floor", {0, 1, 0});
    auto& mesh = floor.AddComponent<MeshCollider>();
    // The index order makes the triangles face up: for 0, 2, 1 the edges (4, 0, 4) and (4, 0, 0)
    // have the cross product (0, 16, 0). Swapping two indices would turn a face downward.
    mesh.SetMesh({{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}}, {0, 2, 1, 0, 3, 2});
    RigidBody& ball = SphereBody({0.5f, 2, 0.5f}, 0.25f);
    Recorder& recorder = ball.GetObject().AddComponent<Recorder>();
    Steps(150);
    EXPECT_NEAR(ball.Position().y, 1.25f, 0.03f);
    ASSERT_EQ(recorder.Begins.size(), 1u);
    EXPECT_EQ(recorder.Begins.front().collider.Get(), &mesh);
    // Cast at (-1, -1), well clear of the ball near (0.5, 0.5), so the mesh is the first thing
    // below.
    const auto hit = Physics::Raycast({-1, 5, -1}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.Get(), &mesh);
    EXPECT_NEAR(hit->point.y, 1, 1e-3f);
}

TEST_F(CollisionTest, IgnoredLayersAndPairsNeverBegin) {
    RigidBody& ghost = SphereBody({-2, 0.5f, 0});
    // The layer changes after the collider and body exist, so the rule has to follow the object's
    // current layer.
    ghost.GetObject().SetLayer(4);
    Physics::IgnoreLayerCollision(1, 4);
    RigidBody& pairIgnored = SphereBody({2, 0.5f, 0});
    Physics::IgnoreCollision(ground, *pairIgnored.Colliders().front());
    Recorder& ghostRecorder = ghost.GetObject().AddComponent<Recorder>();
    Recorder& pairRecorder = pairIgnored.GetObject().AddComponent<Recorder>();
    Steps(100);
    EXPECT_TRUE(ghostRecorder.Begins.empty());
    EXPECT_TRUE(pairRecorder.Begins.empty());
    EXPECT_TRUE(groundRecorder.Begins.empty());
    // One second of free fall is about 4.9 m, so a ball that starts at 0.5 ends far below -1.
    EXPECT_LT(ghost.Position().y, -1) << "falls through the ground";
    EXPECT_LT(pairIgnored.Position().y, -1);
    // Asked with the layers swapped, since the rule holds for both orders.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(4, 1));
}

TEST_F(CollisionTest, RulesChangedWhileOverlappingTakeEffectAtTheNextStep) {
    Physics::SetGravity({0, 0, 0});
    RigidBody& a = SphereBody({0, 3, 0}, 0.5f);
    // The radii add up to 1 m and the centres are 0.8 m apart, so the spheres overlap by 0.2 m.
    // With gravity off, only a contact response could move them.
    RigidBody& b = SphereBody({0.8f, 3, 0}, 0.5f);
    Collider& ca = *a.Colliders().front();
    Collider& cb = *b.Colliders().front();
    Physics::IgnoreCollision(ca, cb);
    Recorder& recorder = a.GetObject().AddComponent<Recorder>();
    Steps(5);
    EXPECT_TRUE(recorder.Begins.empty());
    EXPECT_NEAR(glm::distance(a.Position(), b.Position()), 0.8f, 1e-3f) << "overlapping, untouched";

    Physics::IgnoreCollision(ca, cb, false);
    Steps(5);
    EXPECT_EQ(recorder.Begins.size(), 1u);
    EXPECT_GT(glm::distance(a.Position(), b.Position()), 0.85f) << "pushed apart";
}

TEST_F(CollisionTest, ADestroyedColliderTakesItsIgnoredPairsAlong) {
    const LayerRules& rules = World::Instance().Rules();
    // The count is compared with this starting value, so pairs already present in the world's
    // rules don't matter.
    const std::size_t before = rules.IgnoredPairCount();
    RigidBody& a = SphereBody({0, 3, 0});
    RigidBody& b = SphereBody({2, 3, 0});
    Physics::IgnoreCollision(*a.Colliders().front(), *b.Colliders().front());
    // Both pairs include a's collider, while b and the ground live on. Destroying a alone must
    // therefore drop both.
    Physics::IgnoreCollision(*a.Colliders().front(), ground);
    EXPECT_EQ(rules.IgnoredPairCount(), before + 2);
    Object::Destroy(&a.GetObject());
    app.Frames(1);
    EXPECT_EQ(rules.IgnoredPairCount(), before) << "pairs of a gone collider pile up with every round";
}

TEST_F(CollisionTest, JointedBodiesDoNotCollideUnlessAsked) {
    Physics::SetGravity({0, 0, 0});
    for (bool enable : {false, true}) {
        RigidBody& parent = SphereBody({0, 3, 0}, 0.5f);
        // Centres 0.6 m apart with radii of 0.5 overlap from the start, so a begin is due at once
        // unless the joint suppresses it. The pair is destroyed at the end of each round, because
        // the next one is built in the same place.
        RigidBody& child = SphereBody({0.6f, 3, 0}, 0.5f);
        auto& joint = child.GetObject().AddComponent<ConfigurableJoint>();
        joint.SetEnableCollision(enable);
        joint.SetConnectedBody(&parent);
        Recorder& recorder = child.GetObject().AddComponent<Recorder>();
        Steps(3);
        EXPECT_EQ(recorder.Begins.size(), enable ? 1u : 0u) << "EnableCollision " << enable;
        Object::Destroy(&parent.GetObject());
        Object::Destroy(&child.GetObject());
        app.Frames(1);
    }
}

TEST_F(CollisionTest, CompoundBodiesReportTheChildColliderThatWasHit) {
    Object& o = Place("dumbbell", {0, 1, 0});
    auto& left = o.AddComponent<SphereCollider>();
    left.SetCenter({-1, 0, 0});
    left.SetRadius(0.2f);
    // Place sets a world position even under a parent, so this end sits at (1, 0.5, 0) relative to
    // the dumbbell at (0, 1, 0). The expected position below uses that offset.
    Object& rightObject = Place("right end", {1, 1.5f, 0}, &o.GetTransform());
    auto& right = rightObject.AddComponent<SphereCollider>();
    right.SetRadius(0.2f);
    RigidBody& body = o.AddComponent<RigidBody>();
    ASSERT_EQ(body.Colliders().size(), 2u);
    EXPECT_EQ(right.AttachedRigidbody(), &body);
    Steps(100);  // the lower (left) end lands first
    ASSERT_FALSE(groundRecorder.Begins.empty());
    EXPECT_EQ(groundRecorder.Begins.front().collider.Get(), &left);
    const Vector3 expected = body.Position() + body.Rotation() * Vector3(1, 0.5f, 0);
    EXPECT_LT(glm::distance(rightObject.GetTransform().Position(), expected), 1e-3f)
        << "the child collider's object moves with the body";
}

}  // namespace
}  // namespace physics_test
