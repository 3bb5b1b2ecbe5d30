/*
 * Assembles the match scene in order of dependency: physics and ring, camera and light, sound and
 * blood, the two fighters, then what needs the fighters, namely bots, follow camera, interface and
 * replay. The launch options choose the character and arena files, the starting nudge, the bots
 * and the way blood is drawn. Later steps find what earlier ones made by name, by component or
 * through returned references, so moving a step can leave something unwired.
 */
#include "scenes/GameScene.h"

#include "game/effects/SelfCollision.h"
#include "game/frame/SceneData.h"
#include "game/match/GameUI.h"
#include "game/match/DisqualificationTrigger.h"
#include "game/match/GameCamera.h"
#include "game/match/model/GameLayers.h"
#include "game/match/ScenePhysics.h"
#include "game/platform/PlatformBridge.h"
#include "game/ragdoll/CharacterDefinition.h"
#include "game/replay/ReplayManager.h"
#include "game/settings/Preferences.h"
#include "game/settings/SettingsManager.h"
#include "game/wrestler/Bot.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/app/Application.h"
#include "runtime/core/Object.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/RigidBody.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Light.h"
#include "runtime/ui/Text.h"
#include "scenes/AdsBuilder.h"
#include "scenes/ArenaDefinition.h"
#include "scenes/EffectsBuilder.h"
#include "scenes/FighterBuilder.h"
#include "scenes/MatchInterface.h"
#include "scenes/RingBuilder.h"

#include <random>

namespace Scenes {

using runtime::Object;
using namespace Assets::Scripts;

namespace {

Object& BuildView(runtime::Scene& scene, bool renderFluid) {
    Object& camera = scene.CreateObject("Main Camera");
    // From −z the left fighter (−x) is on the left of the screen, under its health bar.
    const runtime::Vector3 eye{0, 2.6f, -9.5f};
    camera.GetTransform().SetPosition(eye);
    // The direction is target minus eye: from (0, 2.6, -9.5) to (0, 1.3, 0) gives (0, -1.3, 9.5),
    // a slight downward look along +z.
    camera.GetTransform().SetRotation(runtime::LookRotation(runtime::Vector3(0, 1.3f, 0) - eye));
    auto& lens = camera.AddComponent<runtime::render::Camera>();
    lens.FieldOfView = 50;
    lens.MinAspect = 16.0f / 9;  // a 4:3 screen still shows both fighters and the ropes
    AddEffectRenderer(scene, camera, renderFluid);
    Object& sun = scene.CreateObject("KeyLight");
    sun.GetTransform().SetRotation(runtime::Euler({58, 208, 0}));  // from behind the camera
    sun.AddComponent<runtime::render::Light>().ShadowDistance = 12;
    return camera;
}

// The camera keeps its framing of the opening stance as the fighters move.
GameCamera& FollowFighters(Object& camera, Wrestler& left, Wrestler& right) {
    auto& follow = camera.AddComponent<GameCamera>();
    for (Wrestler* w : {&left, &right}) follow.Targets.emplace_back(&w->Locomotion->Hips->GetObject());
    const runtime::Vector3 middle = (left.Locomotion->Hips->Position() + right.Locomotion->Hips->Position()) * 0.5f;
    // Measured from the midpoint of the hips as they stand now, so this must run after BuildView
    // has placed the camera and before the fighters move. With the hips at x -1 and 1, height 1
    // and z 0, the offset is (0, 1.6, -9.5).
    follow.Offset = camera.GetTransform().Position() - middle;
    return follow;
}

// The bot sits on the object of the fighter it drives. BuildGame passes mirror as true for the
// left fighter and false for the right.
void AddBot(Wrestler& driven, Wrestler& opponent, bool mirror) {
    auto& bot = driven.GetObject().AddComponent<Bot>();
    bot.Wrestler = &driven;
    bot.Opponent = &opponent;
    bot.MirrorWalk = mirror;
}

}  // namespace

void BuildGame(runtime::Scene& scene, const GameLaunch& launch) {
    // An empty path selects the bundled file; the character below follows the same rule.
    const ArenaDefinition arena = ArenaDefinition::Load(launch.Arena.empty() ? ArenaDefinition::Bundled() : launch.Arena);
    scene.CreateObject("ScenePhysics").AddComponent<ScenePhysics>().Gravity = arena.Gravity;
    runtime::physics::Physics::IgnoreLayerCollision(GameLayers::Blood, GameLayers::Blood);
    BuildRing(scene, arena);
    // BuildRing must have run: the floor is found by name among the root objects, so a renamed or
    // nested floor would get no disqualification trigger.
    for (Object* o : scene.RootObjects())
        if (o->Name() == "ArenaFloor") o->AddComponent<DisqualificationTrigger>();
    Object& camera = BuildView(scene, launch.RenderFluid);
    EnsureAudioManager(scene);
    BuildBloodManager(scene);

    using Ragdolls::Engine::Physics::CharacterDefinition;
    const CharacterDefinition character =
        CharacterDefinition::Load(launch.Character.empty() ? CharacterDefinition::Bundled("wrestler") : launch.Character);
    // The hips start 0.02 above the StandingHeight that BuildFighter takes from the same
    // definition.
    const float hipsHeight = character.SoleDepth() + 0.02f;
    // A seeded nudge of the starting places, so that seeds play out differently.
    std::mt19937 random(launch.Seed);
    std::uniform_real_distribution<float> nudge(-0.08f, 0.08f);
    // Seed 0 returns without drawing, so the start is exact. Other seeds draw in a fixed order,
    // left x, left z, right x, right z, since braced initialisers are evaluated from left to
    // right. Adding or reordering a draw changes what a known seed plays.
    const auto jitter = [&] { return launch.Seed == 0 ? 0.0f : nudge(random); };
    // For a StartDistance of 1.5 the left fighter's x lies between -1.58 and -1.42. The height
    // gets no nudge.
    const runtime::Vector3 leftStart{-arena.StartDistance + jitter(), hipsHeight, jitter()};
    const runtime::Vector3 rightStart{arena.StartDistance + jitter(), hipsHeight, jitter()};
    const KeyBindings keys = KeyBindings::Read();
    const auto key = [&keys](KeyBindings::Side side, KeyBindings::Action action) { return keys.Get(side, action); };
    Wrestler& left = BuildFighter(character, {.Name = "Red", .Position = leftStart, .Facing = {1, 0, 0},
                                              .Layer = GameLayers::LeftFighter, .Main = {0.85f, 0.12f, 0.10f, 1},
                                              .Dark = {0.45f, 0.05f, 0.05f, 1}, .Forward = key(KeyBindings::Red, KeyBindings::Forward),
                                              .Back = key(KeyBindings::Red, KeyBindings::Back),
                                              .Attack = key(KeyBindings::Red, KeyBindings::Attack)});
    Wrestler& right = BuildFighter(character, {.Name = "Blue", .Position = rightStart, .Facing = {-1, 0, 0},
                                               .Layer = GameLayers::RightFighter, .Main = {0.12f, 0.3f, 0.85f, 1},
                                               .Dark = {0.05f, 0.1f, 0.4f, 1}, .Forward = key(KeyBindings::Blue, KeyBindings::Forward),
                                               .Back = key(KeyBindings::Blue, KeyBindings::Back),
                                               .Attack = key(KeyBindings::Blue, KeyBindings::Attack)});
    MakeOpponents(left, right);
    // The right fighter gets a bot in either mode, the left one only when both are driven.
    if (Bot::Enabled || launch.BotVsBot) AddBot(right, left, false);
    if (launch.BotVsBot) AddBot(left, right, true);
    // Comes after both fighters, because the interface copies their names and keys into its
    // elements. The follow camera is added while the arguments of this call are evaluated.
    GameUI& game = BuildMatchInterface(scene, {&left, {0.86f, 0.16f, 0.13f, 1}}, {&right, {0.16f, 0.38f, 0.92f, 1}},
                                       FollowFighters(camera, left, right));
    // The match's settings panel switches the blood templates' self-collision at once.
    auto* settings = game.SettingsMenu->GetComponentInChildren<SettingsManager>(true);
    // Only root objects are searched, so a template placed under a parent, or created after this
    // loop, would not follow the setting.
    for (Object* o : scene.RootObjects())
        if (auto* blood = o->GetComponent<SelfCollision>()) settings->BloodPrefabs.emplace_back(blood);
    BuildAds(scene);
    auto& replay = scene.CreateObject("ReplayManager").AddComponent<ReplayManager>();
    replay.Characters = {&left, &right};
    replay.PlaybackSpeed = 1;
    replay.LoopReplay = true;  // the end screen's replay keeps going round
    replay.SaveRounds = !runtime::Application::Instance().Headless();  // tuning runs leave no files
    // The callback holds a Ref and tests it, so a reset after the camera is gone does nothing.
    // FollowFighters must have added the GameCamera by now.
    replay.OnCameraReset.Add([cam = runtime::Ref<GameCamera>(camera.GetComponent<GameCamera>())] {
        if (cam) cam->ResetPosition();
    });

    auto& data = scene.CreateObject("SceneData").AddComponent<Ragdolls::Engine::SceneManagement::SceneData>();
    data.LoadingIndicator = &game.LoadingText->GetObject();
    data.Check();
    EnsureAndroidUtils(scene);  // after Check: the bridge is not one of the scene's own objects
}

}  // namespace Scenes
