// Whole-match behaviour of the fighters, headless, with fixed steps and seeds, against generous
// physical bounds.
#include "fixtures/HeadlessApp.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/core/Object.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/physics/RigidBody.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>

using Assets::Scripts::Wrestler;

namespace {

constexpr float FrameTime = 1.0f / 60;

class Match : public ::testing::Test {
protected:
    fixtures::HeadlessApp app;
    Wrestler* red = nullptr;
    Wrestler* blue = nullptr;

    void Load(unsigned seed) {
        Scenes::RegisterAll({.Seed = seed});
        runtime::SceneManager::LoadScene("Game");
        app.Frames(1, FrameTime);
        for (Wrestler* w : runtime::Object::FindObjectsOfType<Wrestler>()) (w->Name == "Red" ? red : blue) = w;
        ASSERT_TRUE(red && blue);
    }
    void Seconds(double s) { app.Frames(static_cast<long>(s / FrameTime), FrameTime); }
    static float Hips(const Wrestler& w, int axis) { return w.Locomotion->Hips->Position()[axis]; }
};

TEST_F(Match, IdleFightersStayStanding) {
    Load(1);
    Seconds(1);
    const float standing = Hips(*red, 1);
    Seconds(20);
    for (const Wrestler* w : {red, blue}) {
        EXPECT_FALSE(w->Locomotion->Failed) << w->Name;
        EXPECT_GT(Hips(*w, 1), 0.8f * standing) << w->Name;
    }
}

TEST_F(Match, HoldingForwardWalksTowardTheOpponent) {
    Load(5);
    Seconds(1);
    const float startX = Hips(*red, 0);
    runtime::input::Input::InjectKeyDown(red->Locomotion->WalkForward);
    Seconds(2.5);
    EXPECT_FALSE(red->Locomotion->Failed);
    EXPECT_GT(Hips(*red, 0) - startX, 1.0f) << "the red fighter starts at -x and faces +x";
}

}  // namespace
