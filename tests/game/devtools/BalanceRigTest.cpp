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

using Ragdolls::Testing::Balance;
using runtime::input::Input;
using runtime::input::KeyCode;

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
    void Seconds(double s) { app.Frames(static_cast<long>(s / FrameTime), FrameTime); }
    float HeadAboveGround() const { return rig->Head->GetTransform().Position().y - rig->GroundHeight; }
};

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
    Input::InjectKeyDown(KeyCode::G);
    app.Frames(1, FrameTime);
    EXPECT_FLOAT_EQ(runtime::Time::TimeScale(), 1);

    // Shove the chest sideways hard enough to topple it.
    rig->Chest->SetVelocity({0, 0, 12});
    Seconds(4);
    ASSERT_TRUE(rig->Failed);
    EXPECT_TRUE(rig->UseDrag) << "the hips sank below world height 0";
    EXPECT_LT(rig->Hips->Position().y, 0);
    const float angle = rig->Angle;
    Seconds(0.5);
    EXPECT_EQ(rig->Angle, angle) << "a failed rig steps no more";
}

}  // namespace
