/*
 * Rates each new contact on a fighter's body parts twice: as pain, kept on the struck part and
 * shown as its colour, and as lost health, kept for the whole fighter. OnStart subscribes to the
 * parts and records the tint of each renderer; after that OnCollision adds pain, hands the health
 * loss to HitByBodyPart or Knocked, and then checks whether the fighter is beaten. OnUpdate works
 * apart from the collisions, draining pain and blending from the recorded tints.
 */
#include "game/wrestler/WrestlerDamage.h"

#include "game/effects/AudioManager.h"
#include "game/effects/BloodManager.h"
#include "game/frame/Clock.h"
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerHealth.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/core/Object.h"
#include "runtime/core/Time.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Collision.h"
#include "runtime/physics/RigidBody.h"
#include "runtime/render/MeshRenderer.h"

#include <glm/glm.hpp>

#include <stdexcept>

namespace Assets::Scripts {

using Ragdolls::Engine::Clock;
using Ragdolls::Engine::Physics::BodyPart;
using runtime::Color;
using runtime::Object;
using runtime::render::MeshRenderer;

namespace {

// The part's own meshes: those on its object and below it, down to the next body part.
void CollectRenderers(const Object& object, std::vector<MeshRenderer*>& found) {
    for (MeshRenderer* renderer : object.GetComponents<MeshRenderer>()) found.push_back(renderer);
    for (runtime::Transform* child : object.GetTransform().Children()) {
        const Object& below = child->GetObject();
        // Without this stop an upper part would also claim the meshes of the parts hanging below
        // it, and its pain would colour them too.
        if (!below.GetComponent<BodyPart>()) CollectRenderers(below, found);
    }
}

Color TowardRed(Color from, float t) {
    // At t = 0.5 the colour (0.2, 0.4, 0.6, 1) becomes (0.6, 0.2, 0.3, 1).
    return {runtime::Lerp(from.r, 1.0f, t), runtime::Lerp(from.g, 0.0f, t), runtime::Lerp(from.b, 0.0f, t),
            runtime::Lerp(from.a, 1.0f, t)};
}

}  // namespace

void WrestlerDamage::OnEnable() { _onUpdate = Clock::OnUpdate.Add([this] { OnUpdate(); }); }
void WrestlerDamage::OnDisable() { Clock::OnUpdate.Remove(_onUpdate); }

void WrestlerDamage::OnStart() {
    for (const runtime::Ref<BodyPart>& part : Wrestler->BodyParts->BodyParts) {
        part->OnCollision.Add([this](const runtime::physics::Collision& c, BodyPart* p) { OnCollision(c, p); });
        std::vector<MeshRenderer*> renderers;
        CollectRenderers(part->GetObject(), renderers);
        std::vector<Visual>& visuals = _visuals[part.Get()];
        // The tint must be read before pain first changes it, because Tint blends from this stored
        // colour and not from the current one.
        for (MeshRenderer* renderer : renderers) visuals.push_back({renderer, renderer->Tint});
    }
    Wrestler->Locomotion->OnFell.Add([this](WrestlerLocomotion*) { Wrestler->Health->SetHealth(0); });
}

void WrestlerDamage::OnCollision(const runtime::physics::Collision& collision, BodyPart* part) {
    WrestlerHealth& health = *Wrestler->Health;
    // The exact comparison works because a beaten fighter's health is written as a literal 0.
    if (health.Health() == 0) return;  // a beaten fighter feels nothing more
    const float speed = glm::length(collision.RelativeVelocity);
    // At speed 20 and sensitivity 0.5 this adds 0.1. It comes before the owner checks, so touching
    // an own part or a beaten opponent still tints but costs no health.
    part->Pain = runtime::Clamp01(part->Pain + speed * part->DamageSensitivity * 0.01f);
    const BodyPart* other = collision.collider ? collision.collider->GetObject().GetComponent<BodyPart>() : nullptr;
    if (other) {
        if (!other->Owner) throw std::logic_error("body part \"" + other->Name + "\" has no owning wrestler");
        if (other->Owner.Get() == Wrestler || other->Owner->Health->Health() <= 0) return;
        HitByBodyPart(collision, *part, *other);
    } else {
        Knocked(speed, *part);
    }
    if (health.Health() < 0) {
        Wrestler->Locomotion->Fail(FallCause::Health);
        // Fail returns early for a fighter that has already failed and raises no OnFell, so this
        // write is what lifts a negative value to 0 then.
        health.SetHealth(0);
    }
}

void WrestlerDamage::HitByBodyPart(const runtime::physics::Collision& collision, const BodyPart& part,
                                   const BodyPart& other) {
    const float speed = glm::length(collision.RelativeVelocity);
    // A stiff, insensitive striker hurts most; one of sensitivity 1 deals nothing.
    const float blow = glm::length(other.Body->Velocity() * (0.5f / other.DamageSensitivity));
    WrestlerHealth& health = *Wrestler->Health;
    // Speed 10 on a part of sensitivity 0.5, with multiplier 0.1 and a striker of sensitivity 0.2,
    // costs 100 * 0.5 * 0.1 * 0.8 = 4.
    health.SetHealth(health.Health() -
                     speed * speed * part.DamageSensitivity * DamageMultiplier * (1 - other.DamageSensitivity));
    // The blow is built from the striker's own speed, not the relative one, and decides only about
    // sound and blood.
    if (blow > 300) {
        AudioManager::PlayAudioEffect("Punch", true, true, blow * 0.002f, RandomPitch());
        const runtime::physics::ContactPoint& contact = collision.Contacts.at(0);
        BloodManager::StartBloodOneShot(blow, contact.Point, contact.Normal);
    }
}

void WrestlerDamage::Knocked(float speed, const BodyPart& part) {
    // The ring hits like a quarter of an opponent's part of sensitivity 0.
    WrestlerHealth& health = *Wrestler->Health;
    health.SetHealth(health.Health() - 0.25f * speed * speed * part.DamageSensitivity * DamageMultiplier);
    // Slower contacts are silent but still cost health: speed 4 at sensitivity 1 and multiplier
    // 0.1 takes 0.4.
    if (speed > 5) AudioManager::PlayAudioEffect("GenericHit", true, true, speed * 0.1f, RandomPitch());
}

float WrestlerDamage::RandomPitch() { return std::uniform_real_distribution<float>(0.9f, 1.0f)(_random); }

void WrestlerDamage::OnUpdate() {
    for (const runtime::Ref<BodyPart>& part : Wrestler->BodyParts->BodyParts) {
        if (!part || part->Pain <= 0) continue;
        // The last step may go below zero, say from 0.01 to -0.006; the clamp then restores the
        // exact rest colour, and later frames skip the part.
        part->Pain -= runtime::Time::DeltaTime();
        Tint(*part, runtime::Clamp01(part->Pain));
    }
}

void WrestlerDamage::ClearPain() {
    for (const runtime::Ref<BodyPart>& part : Wrestler->BodyParts->BodyParts) {
        if (!part) continue;
        part->Pain = 0;
        // Needed here because OnUpdate skips parts without pain and would leave them red.
        Tint(*part, 0);
    }
}

void WrestlerDamage::Tint(const BodyPart& part, float pain) {
    const auto visuals = _visuals.find(&part);
    if (visuals == _visuals.end()) return;
    for (const Visual& visual : visuals->second)
        if (visual.Renderer) visual.Renderer->Tint = TowardRed(visual.StartingColor, pain);
}

}  // namespace Assets::Scripts
