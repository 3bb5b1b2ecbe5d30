#include "scenes/GameScene.h"

#include "game/frame/SceneData.h"
#include "game/match/GameLayers.h"
#include "game/platform/PlatformBridge.h"
#include "game/ragdoll/CharacterDefinition.h"
#include "game/wrestler/Bot.h"
#include "game/wrestler/Wrestler.h"
#include "runtime/core/Object.h"
#include "runtime/physics/Physics.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Light.h"
#include "scenes/EffectsBuilder.h"
#include "scenes/FighterBuilder.h"
#include "scenes/RingBuilder.h"

#include <random>

namespace Scenes {

using runtime::Object;
using runtime::input::KeyCode;
using namespace Assets::Scripts;

namespace {

constexpr float StartDistance = 2.2f;  // each fighter's hips from the centre, m

void BuildView(runtime::Scene& scene) {
    Object& camera = scene.CreateObject("Main Camera");
    camera.GetTransform().SetPosition({0, 2.6f, 9.5f});
    camera.GetTransform().SetRotation(runtime::LookRotation(runtime::Vector3(0, 1.3f, 0) - runtime::Vector3(0, 2.6f, 9.5f)));
    camera.AddComponent<runtime::render::Camera>().FieldOfView = 50;
    Object& sun = scene.CreateObject("KeyLight");
    sun.GetTransform().SetRotation(runtime::Euler({58, 28, 0}));
    sun.AddComponent<runtime::render::Light>().ShadowDistance = 12;
}

void AddBot(Wrestler& driven, Wrestler& opponent, bool mirror) {
    auto& bot = driven.GetObject().AddComponent<Bot>();
    bot.Wrestler = &driven;
    bot.Opponent = &opponent;
    bot.MirrorWalk = mirror;
}

}  // namespace

void BuildGame(runtime::Scene& scene, const GameLaunch& launch) {
    runtime::physics::Physics::SetGravity({0, -10, 0});
    runtime::physics::Physics::IgnoreLayerCollision(GameLayers::Blood, GameLayers::Blood);
    BuildRing(scene);
    BuildView(scene);
    EnsureAudioManager(scene);
    BuildBloodManager(scene);

    using Ragdolls::Engine::Physics::CharacterDefinition;
    const CharacterDefinition character = CharacterDefinition::Load(CharacterDefinition::Bundled("wrestler"));
    const float hipsHeight = character.SoleDepth() + 0.02f;
    // A seeded nudge of the starting places, so that seeds play out differently.
    std::mt19937 random(launch.Seed);
    std::uniform_real_distribution<float> nudge(-0.08f, 0.08f);
    const auto jitter = [&] { return launch.Seed == 0 ? 0.0f : nudge(random); };
    const runtime::Vector3 leftStart{-StartDistance + jitter(), hipsHeight, jitter()};
    const runtime::Vector3 rightStart{StartDistance + jitter(), hipsHeight, jitter()};
    Wrestler& left = BuildFighter(character, {.Name = "Red", .Position = leftStart, .Facing = {1, 0, 0},
                                              .Layer = GameLayers::LeftFighter, .Main = {0.85f, 0.12f, 0.10f, 1},
                                              .Dark = {0.45f, 0.05f, 0.05f, 1}, .Forward = KeyCode::D, .Back = KeyCode::A,
                                              .Attack = KeyCode::S});
    Wrestler& right = BuildFighter(character, {.Name = "Blue", .Position = rightStart, .Facing = {-1, 0, 0},
                                               .Layer = GameLayers::RightFighter, .Main = {0.12f, 0.3f, 0.85f, 1},
                                               .Dark = {0.05f, 0.1f, 0.4f, 1}, .Forward = KeyCode::LeftArrow,
                                               .Back = KeyCode::RightArrow, .Attack = KeyCode::DownArrow});
    MakeOpponents(left, right);
    if (Bot::Enabled || launch.BotVsBot) AddBot(right, left, false);
    if (launch.BotVsBot) AddBot(left, right, true);

    auto& data = scene.CreateObject("SceneData").AddComponent<Ragdolls::Engine::SceneManagement::SceneData>();
    data.Check();
    EnsureAndroidUtils(scene);  // after Check: the bridge is not one of the scene's own objects
}

}  // namespace Scenes
