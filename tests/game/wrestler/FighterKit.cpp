/*
 * Builds the ring the fight tests act on: sound and blood managers first, then a floor, then two
 * fighters linked as each other's opponent. Announcements arrive through events and are copied
 * into the ring's vectors, so a test provokes something and then reads what was recorded. The
 * sound and blood events are static and outlive a ring, so the destructor unhooks what the
 * constructor hooked. The Contact helpers make collisions by hand, which lets a test give a
 * handler an exact speed without simulating.
 */
#include "FighterKit.h"

#include "game/effects/AudioManager.h"
#include "game/effects/BloodManager.h"
#include "game/match/GameUI.h"
#include "game/ragdoll/CharacterBuilder.h"
#include "game/ragdoll/CharacterDefinition.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/settings/SettingsManager.h"
#include "game/wrestler/Bot.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerDamage.h"
#include "game/wrestler/WrestlerDismemberment.h"
#include "game/wrestler/WrestlerHealth.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/core/Object.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/RigidBody.h"
#include "scenes/EffectsBuilder.h"

namespace wrestler_tests {

using namespace Assets::Scripts;
using Ragdolls::Engine::Physics::CharacterBuilder;
using Ragdolls::Engine::Physics::CharacterDefinition;
using runtime::Object;
using runtime::Vector3;

// The lookup result is dereferenced at once, so the name must be one the bundled body has.
BodyPart& Fighter::Part(const std::string& name) const { return *Wrestler->BodyParts->GetBodyPart(name); }
const std::vector<runtime::Ref<BodyPart>>& Fighter::Parts() const { return Wrestler->BodyParts->BodyParts; }

Ring::Ring(bool start) {
    // Short clips of the game's effect names keep the fixture quick to build.
    auto& audio = Object::Create("Audio").AddComponent<AudioManager>();
    // Each clip holds 441 samples at 22050 Hz, which is 0.02 s, so it is over soon after it
    // starts.
    for (const char* name : {"Punch", "GenericHit", "Dismember"}) {
        auto& source = Object::Create(name, &audio.GetTransform()).AddComponent<runtime::audio::AudioSource>();
        source.SetClip(std::make_shared<runtime::audio::AudioClip>(name, std::vector<std::int16_t>(441, 1000), 22050));
        audio.SoundFX.push_back({&source, 1, 1});
    }
    Scenes::BuildBloodManager(runtime::SceneManager::ActiveScene());
    Object::FindObjectOfType<BloodManager>()->OnAwake();

    Object& floor = Object::Create("Floor");
    // The box is 1 m high and centred at y = −0.5, which puts its top at exactly y = 0.
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    auto& box = floor.AddComponent<runtime::physics::BoxCollider>();
    box.SetSize({20, 1, 20});
    Floor = &box;

    Left = Build("Left", {-1, 1, 0}, {1, 0, 0});
    Right = Build("Right", {1, 1, 0}, {-1, 0, 0});
    // Needs both fighters built, since each one takes the other's wrestler and chest body.
    for (Fighter* f : {&Left, &Right}) {
        Fighter& other = f == &Left ? Right : Left;
        f->Locomotion->Opponent = other.Wrestler;
        f->Locomotion->OpponentChest = other.Part("Chest").Body;
    }
    // Sounds also go into Events, the list that falls are written to, so a test can check which of
    // the two came first.
    _onSound = AudioManager::OnPlaySound.Add([this](const std::string& name, bool, bool, float volume, float pitch) {
        Sounds.push_back({name, volume, pitch});
        Events.push_back("sound " + name);
    });
    _onSplash = BloodManager::OnBloodOneShot.Add([this](float m, Vector3, Vector3) { Splashes.push_back(m); });
    _onFlow = BloodManager::OnBloodStarted.Add([this](BodyPart* part) { BloodStartedAt.push_back(part->Name); });
    // Without a start, sounds and blood are still recorded, but health changes and falls are not.
    // A test can then prepare the parts and call OnStart itself.
    if (!start) return;
    for (Fighter* f : {&Left, &Right}) {
        // Recording begins after both starts, so nothing a fighter announces while starting ends
        // up in its lists.
        f->Damage->OnStart();
        f->Dismemberment->OnStart();
        Record(*f);
    }
}

Ring::~Ring() {
    // The callbacks hold this ring's address; one left behind would write into a destroyed ring at
    // the next sound.
    AudioManager::OnPlaySound.Remove(_onSound);
    BloodManager::OnBloodOneShot.Remove(_onSplash);
    BloodManager::OnBloodStarted.Remove(_onFlow);
    // These settings are static, so a test that changed them would otherwise pass them on to the
    // next.
    Bot::Enabled = false;
    GameUI::MultiPlayerGame = false;
    SettingsManager::Current = {};
}

Fighter Ring::Build(const std::string& name, Vector3 hips, Vector3 facing) {
    // Loaded on the first call and shared by every later fighter and ring.
    static const CharacterDefinition character = CharacterDefinition::Load(CharacterDefinition::Bundled("wrestler"));
    const auto built = CharacterBuilder::Build(character, hips, facing);
    Object& root = *built.Root;
    root.SetName(name);
    Fighter f;
    f.Wrestler = &root.AddComponent<Wrestler>();
    f.Wrestler->Name = name;
    f.Wrestler->BodyParts = built.BodyParts;
    f.Wrestler->PoseControl = built.PoseControl;
    // The behaviours wake only once they are wired, as they would in an authored scene.
    Object& behaviour = Object::Create("Behaviour", &root.GetTransform());
    behaviour.SetActive(false);
    f.Health = &behaviour.AddComponent<WrestlerHealth>();
    f.Locomotion = &behaviour.AddComponent<WrestlerLocomotion>();
    f.Locomotion->SetEnabled(false);  // no balance or stepping: bodies stay where tests put them
    f.Damage = &behaviour.AddComponent<WrestlerDamage>();
    f.Dismemberment = &behaviour.AddComponent<WrestlerDismemberment>();
    f.Wrestler->Health = f.Health;
    f.Wrestler->Locomotion = f.Locomotion;
    f.Wrestler->Damage = f.Damage;
    f.Wrestler->Dismemberment = f.Dismemberment;
    f.Health->Wrestler = f.Locomotion->Wrestler = f.Damage->Wrestler = f.Dismemberment->Wrestler = f.Wrestler;
    // Part looks the name up through the wrestler's BodyParts, so that must be set before these
    // lines.
    f.Locomotion->Hips = f.Part("Hips").Body;
    f.Locomotion->Spine = f.Part("Spine").Body;
    f.Locomotion->Chest = f.Part("Chest").Body;
    f.Locomotion->Head = &f.Part("Head");
    f.Locomotion->Hands = {&f.Part("Hand_L"), &f.Part("Hand_R")};
    // The damage handler throws when a striking part has no owner, so every part gets one here.
    for (const auto& part : built.BodyParts->BodyParts) part->Owner = f.Wrestler;
    behaviour.SetActive(true);
    return f;
}

// The callbacks keep a reference to the fighter, so pass the ring's own Left or Right, not a copy
// that dies sooner.
void Ring::Record(Fighter& fighter) {
    fighter.Health->OnHealthChanged.Add([&fighter](float value) { fighter.HealthAnnounced.push_back(value); });
    fighter.Locomotion->OnFell.Add([this, &fighter](WrestlerLocomotion*) { Events.push_back("fell " + fighter.Wrestler->Name); });
}

Bot& Ring::AddBot(Fighter& own, Fighter& opponent) {
    Object& holder = Object::Create("Bot", &own.Wrestler->GetTransform());
    // Kept inactive until both wrestlers are set, so the bot never wakes half wired.
    holder.SetActive(false);
    Bot& bot = holder.AddComponent<Bot>();
    bot.Wrestler = own.Wrestler;
    bot.Opponent = opponent.Wrestler;
    holder.SetActive(true);
    return bot;
}

// The closing speed lies wholly along x, with a single contact point. Only the collider's address
// is kept, so the collider must outlive the collision.
runtime::physics::Collision Contact(float speed, runtime::physics::Collider& other) {
    runtime::physics::Collision c;
    c.collider = &other;
    c.RelativeVelocity = {speed, 0, 0};
    runtime::physics::ContactPoint point;
    point.Point = {0, 1.5f, 0};
    point.Normal = {-1, 0, 0};
    c.Contacts.push_back(point);
    return c;
}

runtime::physics::Collision Contact(float speed, const BodyPart& other) { return Contact(speed, *other.Colliders.at(0)); }

}  // namespace wrestler_tests
