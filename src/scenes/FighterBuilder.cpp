/*
 * Turns a character definition and a setup into a fighter: CharacterBuilder makes the ragdoll,
 * then the parts get their owner, physics tuning, layer and team look, and the health, locomotion,
 * damage and dismemberment components are added to the root and linked with the Wrestler in both
 * directions. MakeOpponents is a second pass that points two finished fighters at each other. It
 * reads the other fighter's chest and part layer, so both must have gone through BuildFighter
 * first.
 */
#include "scenes/FighterBuilder.h"

#include "game/match/model/GameLayers.h"
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/ConfigurableJointWrapper.h"
#include "game/ragdoll/CharacterBuilder.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/ragdoll/PuppetPoseControl.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerDamage.h"
#include "game/wrestler/WrestlerDismemberment.h"
#include "game/wrestler/WrestlerHealth.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/core/Object.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/RigidBody.h"
#include "runtime/render/Material.h"
#include "scenes/PartLook.h"

#include <stdexcept>

namespace Scenes {

using namespace Assets::Scripts;
using Ragdolls::Engine::Physics::BodyPart;
using Ragdolls::Engine::Physics::CharacterBuilder;
using Ragdolls::Engine::Physics::CharacterDefinition;
using runtime::Object;
using runtime::Vector3;
using namespace runtime::render;

namespace {

struct Palette {
    std::shared_ptr<Material> skin, shirt, trunks, gloves;
};

// The tests run from top to bottom. Some compare the whole name and others a prefix, since
// rfind(text, 0) can match only at position 0: "Foot_L" and "Foot_R" both get the trunks material.
// A name that no test catches, such as "Head", falls through to skin. The result refers into the
// palette, so the palette must outlive its use.
const std::shared_ptr<Material>& MaterialFor(const std::string& part, const Palette& p) {
    if (part == "Chest" || part == "Spine") return p.shirt;
    if (part == "Hips" || part.rfind("Foot", 0) == 0 || part.rfind("LowerLeg", 0) == 0) return p.trunks;
    if (part.rfind("Hand", 0) == 0) return p.gloves;
    return p.skin;
}

// Throws when the part or its rigid body is missing, so a character without, say, "Spine" stops
// the build here instead of leaving a null pointer in the locomotion.
runtime::physics::RigidBody& BodyOf(Wrestler& w, const char* name) {
    BodyPart* part = w.BodyParts->GetBodyPart(name);
    if (!part || !part->Body) throw std::runtime_error(std::string("the character has no body part ") + name);
    return *part->Body;
}

}  // namespace

Wrestler& BuildFighter(const CharacterDefinition& character, const FighterSetup& setup) {
    const auto built = CharacterBuilder::Build(character, setup.Position, setup.Facing);
    Object& root = *built.Root;
    root.SetName(setup.Name);

    const Palette palette{Material::Lit({0.86f, 0.64f, 0.50f, 1}, 24), Material::Lit(setup.Main, 40, 0.06f),
                          Material::Lit(setup.Dark, 60, 0.1f), Material::Lit(setup.Main, 80, 0.15f)};
    auto& wrestler = root.AddComponent<Wrestler>();
    wrestler.Name = setup.Name;
    wrestler.BodyParts = built.BodyParts;
    wrestler.PoseControl = built.PoseControl;
    const auto& parts = built.BodyParts->BodyParts;
    // One index reads both the built part and its tuning, so the definition must list its parts in
    // the order in which the builder made them. A mismatch would give one limb the drag and
    // friction of another.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        BodyPart& part = *parts[i];
        const CharacterDefinition::Physique& tuning = character.Parts[i].Tuning;  // parts are in id order
        part.Owner = &wrestler;
        part.DamageSensitivity = tuning.DamageSensitivity;
        part.Body->SetDrag(tuning.Drag);
        part.Body->SetAngularDrag(tuning.AngularDrag);
        part.Body->SetMaxAngularVelocity(tuning.MaxSpin);
        for (const auto& collider : part.Colliders) {
            collider->SetFriction(tuning.Friction);
            collider->SetBounciness(tuning.Bounciness);
        }
        part.GetObject().SetLayer(setup.Layer);
        AddPartLook(part, MaterialFor(part.Name, palette));
    }

    auto& health = root.AddComponent<WrestlerHealth>();
    health.Wrestler = &wrestler;
    wrestler.Health = &health;

    auto& locomotion = root.AddComponent<WrestlerLocomotion>();
    locomotion.Wrestler = &wrestler;
    wrestler.Locomotion = &locomotion;
    locomotion.Hips = &BodyOf(wrestler, "Hips");
    locomotion.StandingHeight = character.SoleDepth();
    locomotion.Spine = &BodyOf(wrestler, "Spine");
    locomotion.Chest = &BodyOf(wrestler, "Chest");
    // Created under the chest with a local offset, so the guard point moves and turns with the
    // chest.
    Object& guard = Object::Create("ChestTarget", &locomotion.Chest->GetTransform());
    guard.GetTransform().SetLocalPosition(character.Guard);
    locomotion.ChestTarget = &guard;
    locomotion.LeftFoot = &BodyOf(wrestler, "Foot_L");
    locomotion.RightFoot = &BodyOf(wrestler, "Foot_R");
    locomotion.Head = built.BodyParts->GetBodyPart("Head");
    locomotion.Hands = {built.BodyParts->GetBodyPart("Hand_L"), built.BodyParts->GetBodyPart("Hand_R")};
    locomotion.Orientation = &Object::Create("Orientation", &root.GetTransform());
    locomotion.WalkForward = setup.Forward;
    locomotion.WalkBack = setup.Back;
    locomotion.AttackKey = setup.Attack;
    locomotion.DisqualificationLayer = GameLayers::OutsideRing;

    auto& damage = root.AddComponent<WrestlerDamage>();
    damage.Wrestler = &wrestler;
    wrestler.Damage = &damage;
    auto& dismemberment = root.AddComponent<WrestlerDismemberment>();
    dismemberment.Wrestler = &wrestler;
    wrestler.Dismemberment = &dismemberment;
    return wrestler;
}

void MakeOpponents(Wrestler& a, Wrestler& b) {
    for (auto [self, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        WrestlerLocomotion& l = *self->Locomotion;
        l.Opponent = other;
        l.OpponentChest = other->Locomotion->Chest;
        // BuildFighter puts the whole body on one layer, so the first part speaks for the rest.
        // The list must not be empty.
        l.OpponentLayer = other->BodyParts->BodyParts.front()->GetObject().Layer();
        // The fighter's own layer is left out, so its own limbs do not count as ground, while the
        // opponent's body does.
        l.GroundLayers = GameLayers::Mask(GameLayers::Ring) | GameLayers::Mask(GameLayers::OutsideRing) |
                         GameLayers::Mask(l.OpponentLayer);
    }
}

}  // namespace Scenes
