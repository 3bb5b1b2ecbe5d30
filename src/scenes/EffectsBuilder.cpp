/*
 * Builds a scene's sound and blood effects in three separate steps. The audio manager gets one
 * child source for each sound and track. The blood manager gets two inactive particle systems as
 * templates on the Blood layer. The fluid camera draws that layer as summed density, and the
 * EffectRenderer on the main camera holds that camera together with the materials for composing
 * and blurring.
 */
#include "scenes/EffectsBuilder.h"

#include "game/effects/AudioManager.h"
#include "game/effects/BloodManager.h"
#include "game/effects/EffectRenderer.h"
#include "game/effects/ParticleDrawer.h"
#include "game/effects/SelfCollision.h"
#include "game/match/model/GameLayers.h"
#include "game/settings/SettingsManager.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/core/Object.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/particles/StaticParticleColliders.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Material.h"

namespace Scenes {

using Assets::Scripts::AudioManager;
using Assets::Scripts::BloodManager;
using runtime::Object;
using runtime::audio::AudioClip;
using runtime::audio::AudioSource;
using namespace runtime::particles;

void EnsureAudioManager(runtime::Scene& scene) {
    // A manager that is already alive is left as it is, so its sources aren't doubled.
    if (AudioManager::_instance) return;
    Object& holder = scene.CreateObject("AudioManager");
    auto& manager = holder.AddComponent<AudioManager>();
    struct Effect {
        const char* name;
        float volume;
    };
    for (const Effect& e : {Effect{"Punch", 1}, Effect{"GenericHit", 0.8f}, Effect{"Dismember", 1}, Effect{"Slip", 0.9f},
                            Effect{"Select", 0.5f}}) {
        // The name serves both as the object's name and as the clip to load.
        auto& source = scene.CreateObject(e.name, &holder.GetTransform()).AddComponent<AudioSource>();
        source.SetClip(AudioClip::LoadSound(e.name));
        // The volume goes into the manager's entry; the source's own volume isn't touched here.
        manager.SoundFX.push_back({&source, e.volume, 1});
    }
    for (const char* track : {"Menu", "Game"}) {
        auto& source = scene.CreateObject(std::string(track) + "Music", &holder.GetTransform()).AddComponent<AudioSource>();
        source.SetClip(AudioClip::LoadSound(track));
        source.SetLoop(true);
        // Tracks start silent, although their entry below holds 1.
        source.SetVolume(0);
        manager.Music.push_back({&source, 1, 1});
    }
}

namespace {

std::shared_ptr<const IParticleCollisionWorld> BloodLandsOn() {
    auto world = std::make_shared<StaticParticleColliders>();
    world->AddGround(0);      // the mat
    world->AddGround(-1.2f);  // the arena floor
    return world;
}

// Settings common to both templates. Lifetimes spread from 60 % of the argument up to all of it:
// 2.5 gives 1.5 to 2.5 s.
ParticleSystemSettings Drops(float lifetime) {
    ParticleSystemSettings s;
    s.StartLifetime = {lifetime * 0.6f, lifetime};
    s.StartSize = {0.03f, 0.07f};
    s.StartColor = {runtime::Color{0.55f, 0.0f, 0.02f, 1}, runtime::Color{0.8f, 0.05f, 0.05f, 1}};
    s.GravityModifier = 1;
    s.MaxParticles = 2000;
    s.Collision.Enabled = true;
    s.Collision.World = BloodLandsOn();
    s.Collision.Dampen = 0.8f;
    s.Collision.LifetimeLoss = 0.3f;
    return s;
}

ParticleSystem& Template(runtime::Scene& scene, const char* name, const ParticleSystemSettings& settings) {
    Object& o = scene.CreateObject(name);
    // Comes before the components are added, so that they join an object that is already inactive.
    o.SetActive(false);  // a template never runs; its copies do
    o.SetLayer(Assets::Scripts::GameLayers::Blood);
    auto& system = o.AddComponent<ParticleSystem>(settings);
    // The setting is read once, as the scene is built.
    o.AddComponent<SelfCollision>().SetEnabled(Assets::Scripts::SettingsManager::Current.SelfCollision);
    o.AddComponent<Assets::Scripts::ParticleDrawer>();
    return system;
}

}  // namespace

void BuildBloodManager(runtime::Scene& scene) {
    // Looping, duration and emission rate aren't set for the flow, so it keeps the defaults of
    // ParticleSystemSettings.
    ParticleSystemSettings flow = Drops(2.5f);
    flow.Shape.Angle = 12;
    flow.Shape.Radius = 0.02f;
    ParticleSystemSettings splash = Drops(1.8f);
    splash.Looping = false;
    splash.Duration = 0.1f;
    // No steady stream: the drops of a splash have to come from something other than this rate.
    splash.Emission.RateOverTime = 0;
    splash.StartSpeed = {1.5f, 4};
    splash.Shape.Angle = 50;
    auto& manager = scene.CreateObject("BloodManager").AddComponent<BloodManager>();
    manager.Blood = &Template(scene, "BloodFlow", flow);
    manager.BloodOneShot = &Template(scene, "BloodSplash", splash);
}

void AddEffectRenderer(runtime::Scene& scene, Object& mainCamera, bool renderFluid) {
    using runtime::render::Material;
    // As a child of the main camera it moves and turns with it, which keeps the blood lined up
    // with the frame.
    Object& fluidView = scene.CreateObject("FluidCamera", &mainCamera.GetTransform());
    auto& fluidCamera = fluidView.AddComponent<runtime::render::Camera>();
    using namespace Assets::Scripts::GameLayers;
    // The fighters and ropes only write depth, so that blood behind them stays hidden; the mat
    // is left out, or it would cut drops lying on it in half.
    fluidCamera.CullingMask = Mask(Blood) | Mask(LeftFighter) | Mask(RightFighter) | Mask(Ropes);
    fluidCamera.MeshMaterial = std::make_shared<Material>("ShadowDepth");
    fluidCamera.MeshMaterial->State = {0, 1, 4, true, 2};  // colour kept (zero × new + one × old)
    fluidCamera.ClearFlags = runtime::render::CameraClearFlags::SolidColor;
    // Density is summed, so the image has to start from zero in every channel.
    fluidCamera.BackgroundColor = {0, 0, 0, 0};
    // Each drop adds its soft density; the composite thresholds the sum into a surface.
    fluidCamera.BillboardMaterial = std::make_shared<Material>("FluidDensity");
    fluidCamera.BillboardMaterial->State = {1, 1, 4, false, 0};  // added up, depth-tested
    fluidCamera.BillboardMaterial->SetFloat("_Spread", 2.8f);
    fluidCamera.BillboardMaterial->SetFloat("_Strength", 0.55f);

    // The composite and blur materials are set up even when `renderFluid` is false; only the flag
    // differs.
    auto& effects = mainCamera.AddComponent<Assets::Scripts::EffectRenderer>();
    effects.FluidCamera = &fluidCamera;
    effects.RenderFluid = renderFluid;
    effects.Material = std::make_shared<Material>("FluidComposite");
    effects.Material->SetFloat("_Threshold", 0.3f);
    effects.Material->SetFloat("_Edge", 0.06f);
    effects.Material->SetFloat("_Relief", 14.0f);
    effects.BlurMaterial = std::make_shared<Material>("UIBlur");
    effects.BlurMaterial->State = runtime::render::RenderState::Overlay();
    effects.BlurMaterial->SetFloat("_BlurLevel", 4);
    effects.BlurMaterial->SetMainColor({1, 1, 1, 1});
}

}  // namespace Scenes
