// The ring's boundary pieces in the real match scene: the camera that follows the fight and
// glides home on leaving, the scene's gravity, and the arena floor that disqualifies whoever
// lands on it, ending the round through the controller.
#include "MatchKit.h"
#include "game/frame/Clock.h"
#include "game/match/GameCamera.h"
#include "game/match/GameUI.h"
#include "game/match/ScenePhysics.h"
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/core/Object.h"
#include "runtime/core/SceneManager.h"
#include "runtime/core/Time.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/RigidBody.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"

#include <gtest/gtest.h>

using namespace Assets::Scripts;
using Ragdolls::Engine::Physics::BodyPart;
using match_tests::LiveMatch;
using runtime::Object;

namespace {

// Moves a fighter bodily by `offset` (m), at rest.
void Carry(Wrestler& w, runtime::Vector3 offset) {
    // The same offset for each part keeps the pose and the distances between jointed bodies.
    // Clearing the velocity stops the fighter from carrying its earlier motion to the new place.
    for (const auto& part : w.BodyParts->BodyParts) {
        part->Body->SetPosition(part->Body->Position() + offset);
        part->Body->SetVelocity({0, 0, 0});
    }
}

TEST(GameCamera, FollowsTheTargetsAverageAndStopsOnTransition) {
    fixtures::HeadlessApp app;
    runtime::SceneManager::Register("Next", [](runtime::Scene&) {});
    Ragdolls::Engine::Clock::Init(300);
    Object& a = Object::Create("A");
    Object& b = Object::Create("B");
    b.GetTransform().SetPosition({2, 0, 0});
    auto& camera = Object::Create("Camera").AddComponent<GameCamera>();
    camera.Targets = {&a, &b};
    camera.Offset = {0, 3, -8};
    app.Frames(2);
    // The targets stand at x 0 and x 2, so their average is (1, 0, 0), and the offset (0, 3, -8)
    // makes it (1, 3, -8).
    EXPECT_NEAR(glm::distance(camera.CenterPosition, runtime::Vector3(1, 3, -8)), 0, 1e-5f);
    runtime::Time::SetTimeScale(0);  // the glide runs on real time
    match_tests::RunRealSeconds(app, 4);
    EXPECT_LT(glm::distance(camera.GetTransform().Position(), camera.CenterPosition), 0.1f);

    camera.Transition("Next", 0.25f);
    EXPECT_FALSE(camera.Follow);
    // The Ref turns empty when the scene change destroys the camera. The plain reference must not
    // be used after that.
    const runtime::Ref<GameCamera> alive = &camera;
    // This moves the average to x 25. A camera that still followed would be drawn far from the
    // origin, so staying within 1 m of it proves that following has stopped.
    b.GetTransform().SetPosition({50, 0, 0});
    match_tests::RunRealSeconds(app, 0.7);
    ASSERT_TRUE(alive) << "the scene loads only after 3 × 0.25 s";
    EXPECT_LT(glm::length(camera.GetTransform().Position()), 1.0f) << "gliding home, not after the targets";
    // 0.7 s was just short of the 0.75 s before the load, and this brings the total to 0.8 s.
    match_tests::RunRealSeconds(app, 0.1);
    EXPECT_FALSE(alive) << "the next scene replaced this one";
}

TEST(ScenePhysics, SetsGravityAtSceneStart) {
    fixtures::HeadlessApp app;
    // Gravity starts at zero so that the -10 below can only come from the component, whose OnStart
    // is called directly without running a frame.
    runtime::physics::Physics::SetGravity({0, 0, 0});
    Object::Create("Physics").AddComponent<ScenePhysics>().OnStart();
    EXPECT_EQ(runtime::physics::Physics::Gravity(), runtime::Vector3(0, -10, 0));
}

TEST(RingOut, SeveredLimbOnTheFloorCountsForNothingAndTheFighterOnItLoses) {
    LiveMatch match;
    GameUI* game = match.WaitForRound();
    ASSERT_NE(game, nullptr);
    Wrestler& red = *match.Fighter("Red");
    BodyPart* hand = nullptr;
    for (const auto& part : red.BodyParts->BodyParts)
        if (part->Name == "Hand_L") hand = part.Get();
    ASSERT_NE(hand, nullptr);
    hand->Cut();
    ASSERT_TRUE(hand->Severed);
    match_tests::RunGameSeconds(match.App, 0.1, 1.0f / 60);  // the joint is gone
    hand->Body->SetPosition({0, -0.3f, 7});
    hand->Body->SetVelocity({0, 0, 0});
    hand->Body->SetAngularVelocity({0, 0, 0});  // over the arena floor, outside the ring
    match_tests::RunGameSeconds(match.App, 1.5, 1.0f / 60);
    // Makes sure that the hand really came down. Without this the two checks that follow would
    // also pass for a hand that never reached the floor.
    EXPECT_LT(hand->Body->Position().y, -0.5f) << "the hand lies on the floor";
    EXPECT_FALSE(red.Locomotion->Failed);
    EXPECT_FALSE(GameUI::RoundEnded);

    Carry(red, {0, 0, 8});
    // Two seconds leave time for the drop to the floor and for the 0.2 s decision delay, after
    // which the winner's text appears.
    match_tests::RunGameSeconds(match.App, 2, 1.0f / 60);
    EXPECT_TRUE(red.Locomotion->Failed);
    EXPECT_EQ(red.Locomotion->Cause, FallCause::Boundary) << "its feet touched the arena floor";
    EXPECT_TRUE(GameUI::RoundEnded);
    EXPECT_EQ(game->BigText->GetText(), "Blue wins!");
}

TEST(Rounds, WinsPerNameSurviveReloadsByTheNextRoundButton) {
    LiveMatch match;
    for (int round = 1; round <= 2; ++round) {
        // The interface belongs to the scene, which the press on Continue replaces, so it is
        // fetched anew for each round.
        GameUI* game = match.WaitForRound();
        ASSERT_NE(game, nullptr) << "round " << round;
        // Read before anyone falls in this round: the second round opens with "Wins: 1", so the
        // label is filled from the static count and not from the scene's own text.
        EXPECT_EQ(game->RightWins->GetText(), round == 1 ? "Wins: 0" : "Wins: 1");
        match.Fighter("Red")->Locomotion->Fail(FallCause::Boundary);
        match_tests::RunGameSeconds(match.App, 0.3, 1.0f / 60);
        match_tests::RunRealSeconds(match.App, 1.1, 1.0f / 60);
        ASSERT_TRUE(game->EndMenu->ActiveSelf());
        EXPECT_EQ(game->RightWins->GetText(), "Wins: " + std::to_string(round));
        match_tests::ClickOn(match.App, game->ContinueButton->GetObject());
    }
    EXPECT_EQ(GameUI::Wins, (std::map<std::string, std::int32_t>{{"Blue", 2}}));
    GameUI* third = match.WaitForRound();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->RightWins->GetText(), "Wins: 2");
    EXPECT_FALSE(GameUI::RoundEnded);
}

}  // namespace
