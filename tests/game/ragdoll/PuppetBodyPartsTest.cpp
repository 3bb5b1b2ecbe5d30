/*
 * Checks PuppetBodyParts, which holds the parts of one ragdoll and acts on all of them together.
 * The tests cover its lookups by name, its running centre of mass, and the settings it hands to
 * each part: joint break force, mass and collisions between parts. The centre of mass is brought
 * up to date by a physics step, so tests that read it call Step first. Ids looked up by name are
 * shared between ragdolls, so the test that relies on them resets them at both ends.
 */
#include "RagdollTestKit.h"
#include "fixtures/HeadlessApp.h"
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/ConfigurableJointWrapper.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "runtime/core/Object.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/RigidBody.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Ragdolls::Engine::Physics;
using namespace runtime;
using ragdoll_tests::Step;

namespace {

// Gravity is off so the doll does not fall while the test steps. The registry reference is taken
// from built and has to stay declared after it.
struct Floating {
    Floating() { physics::Physics::SetGravity({0, 0, 0}); }
    BuiltCharacter built = CharacterBuilder::Build(ragdoll_tests::Wrestler(), {0, 3, 0});
    PuppetBodyParts& registry = *built.BodyParts;
};

// Works out the mean, weighted by mass, from the bodies themselves, to compare with the registry's
// own value. At least one part must still be whole, or the division is by zero.
Vector3 MeanOfWholeParts(PuppetBodyParts& registry) {
    Vector3 sum(0);
    float mass = 0;
    for (const auto& part : registry.BodyParts)
        if (!part->Severed) {
            sum += part->Body->Mass() * part->Body->WorldCenterOfMass();
            mass += part->Body->Mass();
        }
    return sum / mass;
}

TEST(PuppetBodyParts, IdsFollowTheCharacterOrder) {
    fixtures::HeadlessApp app;
    Floating doll;
    const auto& parts = ragdoll_tests::Wrestler().Parts;
    ASSERT_EQ(doll.registry.BodyParts.size(), parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(doll.registry.BodyParts[i]->Id, i);
        EXPECT_EQ(doll.registry.BodyParts[i]->Name, parts[i].Name);
    }
}

TEST(PuppetBodyParts, SeveredArmLeavesTheCentreOfMass) {
    fixtures::HeadlessApp app;
    Floating doll;
    Step(1);
    const Vector3 whole = doll.registry.CenterOfMass;
    EXPECT_LT(glm::distance(whole, MeanOfWholeParts(doll.registry)), 1e-4f);
    BodyPart& arm = *doll.registry.GetBodyPart("UpperArm_L");
    const Vector3 towardArm = arm.Body->WorldCenterOfMass() - whole;
    arm.Sever();
    Step(1);
    const Vector3 rest = doll.registry.CenterOfMass;
    EXPECT_LT(glm::distance(rest, MeanOfWholeParts(doll.registry)), 1e-4f);
    // The shift is projected on the direction of the arm. A result below -0.01 means the centre
    // moved at least 0.01 to the other side, so losing the arm had a real effect.
    EXPECT_LT(glm::dot(rest - whole, glm::normalize(towardArm)), -0.01f);  // moved away from the lost arm
}

TEST(PuppetBodyParts, CentreOfMassFollowsOnlyWhileEnabled) {
    fixtures::HeadlessApp app;
    Floating doll;
    doll.registry.SetEnabled(false);
    Step(1);
    // A step with the registry disabled must leave the centre at its starting value of zero.
    EXPECT_EQ(doll.registry.CenterOfMass, Vector3(0));
    doll.registry.SetEnabled(true);
    Step(1);
    EXPECT_NE(doll.registry.CenterOfMass, Vector3(0));
}

TEST(PuppetBodyParts, NameLookupsMissWithoutCachingAndIdsAreShared) {
    fixtures::HeadlessApp app;
    PuppetBodyParts::ResetIds();
    Floating doll;
    EXPECT_EQ(doll.registry.GetBodyPart("Tail"), nullptr);
    // The two lookups differ on an unknown name: the part lookup returns null, while the id lookup
    // throws.
    EXPECT_THROW(doll.registry.GetBodyPartId("Tail"), std::runtime_error);
    BodyPart& foot = *doll.registry.GetBodyPart("Foot_R");
    foot.Name = "Tail";
    // The same name was missed a moment ago. It is found now because a miss is not remembered.
    EXPECT_EQ(doll.registry.GetBodyPart("Tail"), &foot);
    EXPECT_EQ(doll.registry.GetBodyPartId("Tail"), foot.Id);
    EXPECT_EQ(doll.registry.GetBodyPartId("Hand_R"), 9);

    Floating other;  // the first ragdoll asked fixed the ids
    // No part of this doll is called Tail, yet the id is found, since it comes from the shared
    // table that the first doll filled.
    EXPECT_EQ(other.registry.GetBodyPartId("Tail"), foot.Id);
    PuppetBodyParts::ResetIds();
}

TEST(PuppetBodyParts, BreakForceAndMassReachEveryPart) {
    fixtures::HeadlessApp app;
    Floating doll;
    doll.registry.SetJointBreakForce(7500);
    doll.registry.SetBodyPartsMass(3);
    for (const auto& part : doll.registry.BodyParts) {
        // Each part gets the full 3. It is not a total divided among them.
        EXPECT_EQ(part->Body->Mass(), 3) << part->Name;
        if (part->JointWrapper()) {
            EXPECT_EQ(part->JointWrapper()->BreakForce(), 7500) << part->Name;
        }
    }
    doll.registry.SetJointBreakForce(std::numeric_limits<float>::infinity());
    for (const auto& part : doll.registry.BodyParts)
        if (part->JointWrapper()) {
            EXPECT_EQ(part->JointWrapper()->BreakForce(), std::numeric_limits<float>::infinity());
        }
}

TEST(PuppetBodyParts, EnablingPushesTheStoredValues) {
    fixtures::HeadlessApp app;
    Floating doll;
    // The push below sets the mass to 1, so a part that started at 1 would prove nothing.
    ASSERT_NE(doll.registry.BodyParts.front()->Body->Mass(), 1);  // the authored masses
    doll.registry.BodyParts[3]->JointWrapper()->SetBreakForce(10);
    // Switching off and on again is what triggers the push. It overwrites both the authored masses
    // and the break force of 10 set directly on one joint, so values set on single parts do not
    // survive it.
    doll.registry.SetEnabled(false);
    doll.registry.SetEnabled(true);
    for (const auto& part : doll.registry.BodyParts) {
        EXPECT_EQ(part->Body->Mass(), 1) << part->Name;
        if (part->JointWrapper()) {
            EXPECT_EQ(part->JointWrapper()->BreakForce(), std::numeric_limits<float>::infinity());
        }
    }
}

TEST(PuppetBodyParts, SelfCollisionSwitchesEveryPairOfDifferentParts) {
    fixtures::HeadlessApp app;
    Floating doll;
    // Looks at colliders of different parts only, and stops at the first pair that disagrees.
    // Colliders within one part are left out, as the switch is not checked for them.
    auto everyPairIgnored = [&](bool ignored) {
        for (const auto& a : doll.registry.BodyParts)
            for (const auto& b : doll.registry.BodyParts)
                if (a != b)
                    for (const auto& ca : a->Colliders)
                        for (const auto& cb : b->Colliders)
                            if (physics::Physics::GetIgnoreCollision(*ca, *cb) != ignored) return false;
        return true;
    };
    doll.registry.SetSelfCollisionEnabled(false);
    EXPECT_FALSE(doll.registry.SelfCollisionEnabled());
    EXPECT_TRUE(everyPairIgnored(true));
    doll.registry.SetSelfCollisionEnabled(true);
    EXPECT_TRUE(everyPairIgnored(false));
}

}  // namespace
