// The bot in the match scene, headless, with fixed steps: it has to walk up to a standing
// opponent and land its hands on it through the physics.
#include "fixtures/HeadlessApp.h"
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/settings/SettingsManager.h"
#include "game/wrestler/Bot.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/core/Object.h"
#include "runtime/core/SceneManager.h"
#include "runtime/core/Time.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/RigidBody.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>

using Assets::Scripts::Bot;
using Assets::Scripts::Wrestler;
using Ragdolls::Engine::Physics::BodyPart;
using runtime::Object;

namespace {

constexpr float FrameTime = 1.0f / 60;

TEST(BotMatch, WalksUpToAStandingOpponentAndHitsIt) {
    fixtures::HeadlessApp app;
    // The match controller starts the round at the game speed; this test measures at full speed.
    Assets::Scripts::SettingsManager::Current.GameSpeed = 1;
    Scenes::RegisterAll({.Seed = 1});
    runtime::SceneManager::LoadScene("Game");
    app.Frames(1, FrameTime);
    Wrestler* red = nullptr;
    Wrestler* blue = nullptr;
    for (Wrestler* w : Object::FindObjectsOfType<Wrestler>()) (w->Name == "Red" ? red : blue) = w;
    ASSERT_TRUE(red && blue);
    // Facing the opponent from the larger x, the bot's forward is toward it.
    ASSERT_GT(blue->Locomotion->Chest->Position().x, red->Locomotion->Chest->Position().x);

    Bot::Enabled = true;
    Object& holder = Object::Create("Bot", &blue->GetTransform());
    holder.SetActive(false);
    Bot& bot = holder.AddComponent<Bot>();
    bot.Wrestler = blue;
    bot.Opponent = red;
    holder.SetActive(true);

    int handHits = 0;
    for (const auto& part : red->BodyParts->BodyParts)
        part->OnCollision.Add([&](const runtime::physics::Collision& c, BodyPart*) {
            const BodyPart* other = c.collider ? c.collider->GetObject().GetComponent<BodyPart>() : nullptr;
            if (other && other->Owner == blue && other->Name.rfind("Hand", 0) == 0) ++handHits;
        });
    const float startGap = blue->Locomotion->Chest->Position().x - red->Locomotion->Chest->Position().x;
    const double start = runtime::Time::GameTime();
    while (handHits == 0 && runtime::Time::GameTime() - start < 8) app.Frames(1, FrameTime);
    Bot::Enabled = false;
    Assets::Scripts::SettingsManager::Current = {};

    EXPECT_GT(handHits, 0) << "no hand of the bot reached the opponent in 8 s";
    const float gap = blue->Locomotion->Chest->Position().x - red->Locomotion->Chest->Position().x;
    EXPECT_LT(gap, startGap - 0.5f) << "the bot closed in";
    EXPECT_EQ(blue->Locomotion->AttackKey, runtime::input::KeyCode::None);
}

}  // namespace
