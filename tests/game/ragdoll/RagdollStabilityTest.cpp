/*
 * Runs the sandbox scene under three disturbances and checks that the wrestler stays whole, calms
 * down and ends at a plausible hip height. Each case gets a fresh app and scene, waits for the
 * first physics step, applies its disturbance, then goes through a settling phase and a stricter
 * phase of 50 more steps. Both phases are measured by the world's step count and not by frames, so
 * they don't depend on how many steps a frame takes.
 */
#include "fixtures/HeadlessApp.h"
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/ConfigurableJointWrapper.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/ragdoll/PuppetPoseControl.h"
#include "game/ragdoll/RagdollMeasures.h"
#include "runtime/core/Object.h"
#include "runtime/core/SceneManager.h"
#include "runtime/physics/RigidBody.h"
#include "runtime/physics/World.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace Ragdolls::Engine::Physics;
using namespace runtime;

namespace {

struct Disturbance {
    const char* name;
    // Compared with the world's total step count, so steps taken before the disturbance count too.
    long settleSteps;  // of 0.01 s
    std::function<void(PuppetBodyParts&, PuppetPoseControl&)> apply;
};

// The sandbox drops the wrestler from 1 m onto the ground under its pose controller.
TEST(RagdollStability, DroppedWrestlerSettlesInOnePiece) {
    const Disturbance cases[] = {
        {"upright", 200, [](PuppetBodyParts&, PuppetPoseControl&) {}},
        {"shoved", 200, [](PuppetBodyParts& parts, PuppetPoseControl&) {
             // One velocity on every body moves the doll as a whole; the spin goes to a single
             // part, so its joints have to pass it on.
             for (const auto& part : parts.BodyParts) part->Body->SetVelocity({4, 0, 2});
             parts.BodyParts[2]->Body->SetAngularVelocity({0, 0, 6});
         }},
        {"limp", 400, [](PuppetBodyParts&, PuppetPoseControl& pose) {  // buckles, falls at about 3 s
             for (JointMapping& m : pose.JointMappings) {
                 m.JointWrapper->SetStrength(10);
                 m.JointWrapper->SetUseLimits(true);
             }
         }},
    };
    for (const Disturbance& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::HeadlessApp app;
        Scenes::RegisterAll();
        SceneManager::LoadScene("sandbox");
        auto& world = physics::World::Instance();
        while (world.StepCount() == 0) app.Frames(1);
        auto* parts = Object::FindObjectOfType<PuppetBodyParts>();
        auto* pose = Object::FindObjectOfType<PuppetPoseControl>();
        ASSERT_TRUE(parts && pose);
        c.apply(*parts, *pose);

        // The worst value over the whole phase is kept, so a brief stretch at the landing still
        // shows.
        float worstSeparation = 0;
        while (world.StepCount() < c.settleSteps) {
            app.Frames(1);
            ASSERT_TRUE(AllFinite(*parts));
            worstSeparation = std::max(worstSeparation, MaxJointSeparation(*parts));
        }
        EXPECT_LT(worstSeparation, 0.1f);  // the landing stretches joints by a few cm at most
        float peakSpin = 0;
        // Another 0.5 s: the joints must now hold to 0.01, a tenth of what the landing is allowed.
        while (world.StepCount() < c.settleSteps + 50) {
            app.Frames(1);
            ASSERT_TRUE(AllFinite(*parts));
            EXPECT_LT(MaxJointSeparation(*parts), 0.01f);
            peakSpin = std::max(peakSpin, MaxAngularSpeed(*parts));
        }
        EXPECT_LT(peakSpin, 1.5f);
        const float hips = parts->Hips->GetTransform().Position().y;
        EXPECT_GT(hips, 0.05f);   // not through the ground
        EXPECT_LT(hips, 1.6f);    // not above its standing height
        RecordProperty(std::string(c.name) + "_hip_height", std::to_string(hips));
        RecordProperty(std::string(c.name) + "_landing_separation", std::to_string(worstSeparation));
    }
}

}  // namespace
