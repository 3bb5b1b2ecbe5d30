// The balance rig's scene, keys and fall, headless, with fixed steps.
#include "fixtures/HeadlessApp.h"
#include "game/devtools/Balance.h"
#include "runtime/core/Object.h"
#include "runtime/core/SceneManager.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/physics/RigidBody.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using Ragdolls::Testing::Balance;
using runtime::input::Input;
using runtime::input::KeyCode;
using runtime::Vector3;

namespace {

constexpr float FrameTime = 1.0f / 60;

class Rig : public ::testing::Test {
protected:
    fixtures::HeadlessApp app;
    Balance* rig = nullptr;

    void SetUp() override {
        Scenes::RegisterAll();
        runtime::SceneManager::LoadScene("balance-rig");
        app.Frames(12, FrameTime);  // the scene bootstrap
        rig = runtime::Object::FindObjectOfType<Balance>();
        ASSERT_TRUE(rig);
    }
    // The cast cuts to whole frames. FrameTime as a float lies a hair above 1/60, so 0.3 s gives
    // 17 frames rather than 18; checks after this call must not count on the exact frame.
    void Seconds(double s) { app.Frames(static_cast<long>(s / FrameTime), FrameTime); }
    // Holds the key for one frame and leaves it up for another, so that a second Press of the same
    // key is seen as a new press.
    void Press(KeyCode key) {
        Input::InjectKeyDown(key);
        app.Frames(1, FrameTime);
        Input::InjectKeyUp(key);
        app.Frames(1, FrameTime);
    }
    float HeadAboveGround() const { return rig->Head->GetTransform().Position().y - rig->GroundHeight; }
    // Measured from the rig's own ground, since world height 0 is not the floor here: standing
    // hips are above 0 and fallen hips end below it.
    float HipsAboveGround() const { return rig->Hips->Position().y - rig->GroundHeight; }
    /// Degrees between the chest's up-the-body axis and world up.
    float ChestTilt() const {
        // The chest's forward runs up the body, so an upright chest gives 1 and 0°, a lying one 0
        // and 90°. Rounding can push the product just past 1, where acos would return NaN, hence
        // the clamp.
        const float up = glm::dot(rig->Chest->GetTransform().Forward(), Vector3(0, 1, 0));
        return std::acos(std::clamp(up, -1.0f, 1.0f)) * runtime::Rad2Deg;
    }
};

// Starting shoves of the chest short of what sets the rig stepping: it stands through each.
struct Shove {
    const char* name;
    Vector3 velocity;  ///< m/s
};

class RigStanding : public Rig, public ::testing::WithParamInterface<Shove> {};

// Watches the hips and the chest after each of about 1800 single frames, so a dip or a lean that
// the rig recovers from still counts, not just the pose at the end.
TEST_P(RigStanding, StaysUprightForThirtySeconds) {
    const float standing = HipsAboveGround();
    rig->Chest->SetVelocity(GetParam().velocity);
    float lowest = standing, steepest = 0;
    for (long frame = 0; frame < static_cast<long>(30 / FrameTime); ++frame) {
        app.Frames(1, FrameTime);
        lowest = std::min(lowest, HipsAboveGround());
        steepest = std::max(steepest, ChestTilt());
    }
    EXPECT_FALSE(rig->Failed);
    // The limit is relative to the height before the shove: hips that start at 1 m may not come
    // down to 0.8 m.
    EXPECT_GT(lowest, 0.8f * standing) << "hips sank from " << standing << " m";
    EXPECT_LT(steepest, 30) << "chest tilt, degrees";
}

INSTANTIATE_TEST_SUITE_P(Shoves, RigStanding,
                         ::testing::Values(Shove{"none", {0, 0, 0}}, Shove{"forward", {0.5f, 0, 0}},
                                           Shove{"back", {-0.5f, 0, 0}}, Shove{"back_left", {-0.35f, 0, 0.35f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rig, HTogglesTheHelpBThrowsCubesRReloads) {
    Press(KeyCode::H);
    EXPECT_FALSE(rig->Hints->ActiveSelf());
    Press(KeyCode::H);
    EXPECT_TRUE(rig->Hints->ActiveSelf());

    Press(KeyCode::B);
    EXPECT_TRUE(rig->Bully);
    EXPECT_TRUE(runtime::Object::Find("Cube")) << "a cube is on its way";

    Press(KeyCode::R);
    app.Frames(12, FrameTime);  // the reloaded scene's bootstrap
    // The reload builds a new rig, so the pointer taken in SetUp no longer serves and must be
    // looked up again before the checks.
    rig = runtime::Object::FindObjectOfType<Balance>();
    ASSERT_TRUE(rig);
    EXPECT_FALSE(rig->Bully) << "a fresh rig";
    EXPECT_FALSE(runtime::Object::Find("Cube"));
}

TEST_F(Rig, StartsStandingOnTheSceneDrag) {
    Seconds(0.3);
    EXPECT_FALSE(rig->Failed);
    EXPECT_GT(HeadAboveGround(), 1.8f);
    EXPECT_FALSE(rig->UseDrag) << "standing hips are above world height 0";
    EXPECT_FLOAT_EQ(rig->Hips->AngularDrag(), 500);
}

TEST_F(Rig, GTogglesSlowMotionAndAFallFailsForGood) {
    Input::InjectKeyDown(KeyCode::G);
    app.Frames(1, FrameTime);
    EXPECT_TRUE(rig->DrawGizmos);
    EXPECT_FLOAT_EQ(runtime::Time::TimeScale(), 0.5f);
    Input::InjectKeyUp(KeyCode::G);
    // Release and new press are injected within the same frame, and must still count as a second
    // press that returns the time scale to 1.
    Input::InjectKeyDown(KeyCode::G);
    app.Frames(1, FrameTime);
    EXPECT_FLOAT_EQ(runtime::Time::TimeScale(), 1);

    // Shove the chest sideways hard enough to topple it.
    rig->Chest->SetVelocity({0, 0, 12});
    Seconds(4);
    ASSERT_TRUE(rig->Failed);
    EXPECT_TRUE(rig->UseDrag) << "the hips sank below world height 0";
    EXPECT_LT(rig->Hips->Position().y, 0);
    // Taken after the failure and compared for exact equality, so even a tiny further update of
    // the angle would show.
    const float angle = rig->Angle;
    Seconds(0.5);
    EXPECT_EQ(rig->Angle, angle) << "a failed rig steps no more";
}

}  // namespace
