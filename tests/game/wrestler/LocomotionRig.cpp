/*
 * Registers a small scene, loads it and runs it until two fighters stand on a mat, ready for
 * locomotion tests. After that a test moves time on itself: Step advances only the physics clock
 * and Frame runs only the red fighter's update, so either can be repeated without the other.
 * Sounds are collected through a static event that the destructor unhooks.
 */
#include "LocomotionRig.h"

#include "game/effects/AudioManager.h"
#include "game/frame/Clock.h"
#include "game/match/model/GameLayers.h"
#include "game/match/GameUI.h"
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/CharacterDefinition.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/settings/SettingsManager.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/core/Object.h"
#include "runtime/core/SceneManager.h"
#include "runtime/input/KeyCode.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/RigidBody.h"
#include "scenes/EffectsBuilder.h"
#include "scenes/FighterBuilder.h"

namespace wrestler_tests {

using namespace Assets::Scripts;
using runtime::input::KeyCode;

namespace {

// The position given is the centre of the top face, so the box sits half its height lower: a top
// at 0 and a height of 0.1 put the centre at y = −0.05.
void Slab(runtime::Scene& scene, int layer, runtime::Vector3 topCentre, runtime::Vector3 size) {
    runtime::Object& slab = scene.CreateObject("Slab");
    slab.SetLayer(layer);
    slab.GetTransform().SetPosition(topCentre - runtime::Vector3(0, size.y / 2, 0));
    slab.AddComponent<runtime::physics::BoxCollider>().SetSize(size);
}

}  // namespace

LocomotionRig::LocomotionRig(const std::function<void(Wrestler&, Wrestler&)>& customise) {
    // The builder holds `customise` by reference, so the load has to run before this constructor
    // returns; the frames below see to that.
    runtime::SceneManager::Register("LocomotionRig", [&](runtime::Scene& scene) {
        Scenes::EnsureAudioManager(scene);
        Slab(scene, GameLayers::Ring, {0, 0, 0}, {12, 0.1f, 12});
        using Ragdolls::Engine::Physics::CharacterDefinition;
        const CharacterDefinition character = CharacterDefinition::Load(CharacterDefinition::Bundled("wrestler"));
        // The mat's top is at y = 0, so the extra 0.02 leaves a 2 cm gap under the soles.
        const float hips = character.SoleDepth() + 0.02f;
        Red = &Scenes::BuildFighter(character, {.Name = "Red", .Position = {-2, hips, 0}, .Facing = {1, 0, 0},
                                                .Layer = GameLayers::LeftFighter, .Main = {1, 0, 0, 1}, .Dark = {0.5f, 0, 0, 1}, .Forward = KeyCode::D,
                                                .Back = KeyCode::A, .Attack = KeyCode::S});
        Blue = &Scenes::BuildFighter(character, {.Name = "Blue", .Position = {2, hips, 0}, .Facing = {-1, 0, 0},
                                                 .Layer = GameLayers::RightFighter, .Main = {0, 0, 1, 1}, .Dark = {0, 0, 0.5f, 1}, .Forward = KeyCode::LeftArrow,
                                                 .Back = KeyCode::RightArrow, .Attack = KeyCode::DownArrow});
        Scenes::MakeOpponents(*Red, *Blue);
        // Kinematic bodies ignore gravity and forces. This comes before `customise`, which can
        // therefore make a body dynamic again.
        for (Wrestler* w : {Red, Blue})
            for (const auto& part : w->BodyParts->BodyParts) part->Body->SetIsKinematic(true);
        if (customise) customise(*Red, *Blue);
    });
    runtime::SceneManager::LoadScene("LocomotionRig");
    App.Frames(2);  // the scene loads and its components start
    // Hooked up after the first frames, so sounds played while the scene starts are not in the
    // list.
    _onSound = AudioManager::OnPlaySound.Add([this](const std::string& name, bool, bool, float, float) { Sounds.push_back(name); });
}

LocomotionRig::~LocomotionRig() {
    AudioManager::OnPlaySound.Remove(_onSound);
    // Static match state and settings would otherwise carry over into the next test.
    GameUI::RoundEnded = GameUI::WinnerDetermined = false;
    SettingsManager::Current = {};
}

WrestlerLocomotion& LocomotionRig::Locomotion() const { return *Red->Locomotion; }

// Placed by where the hips are at the time of the call; the slab does not follow if red is moved
// later.
void LocomotionRig::SlabUnderRed(int layer, float top) {
    const runtime::Vector3 hips = Locomotion().Hips->Position();
    Slab(runtime::SceneManager::ActiveScene(), layer, {hips.x, top, hips.z}, {0.6f, 0.05f, 0.6f});
}

void LocomotionRig::Step() { Ragdolls::Engine::Clock::SimulatePhysics(0.01f); }

void LocomotionRig::Frame() { Locomotion().OnUpdate(); }

}  // namespace wrestler_tests
