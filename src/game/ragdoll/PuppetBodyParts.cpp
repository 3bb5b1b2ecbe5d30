/*
 * Manages the body parts of one puppet as a group: ids, lookup by name, centre of mass,
 * self-collision, break force and mass. While enabled it listens to the clock's post-physics event
 * and refreshes CenterOfMass on each call. BodyParts must be filled, with bodies in place, before
 * enabling, because OnEnable applies the stored settings to the parts.
 */
#include "game/ragdoll/PuppetBodyParts.h"

#include "game/frame/Clock.h"
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/ConfigurableJointWrapper.h"
#include "runtime/core/Object.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/RigidBody.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Ragdolls::Engine::Physics {

using runtime::Vector3;

// Shared by all instances: an id found through one puppet also answers for the others, which
// relies on equal names having equal ids.
std::map<std::string, std::uint8_t> PuppetBodyParts::_nameToId;

void PuppetBodyParts::OnEnable() {
    // The callback captures `this`, so the handle is kept for OnDisable to remove it.
    _onPostPhysics = Clock::OnPostPhysics.Add([this](float timeStep) { OnPhysics(timeStep); });
    SetJointBreakForce(_jointBreakForce);
    // Gives every part the same mass, replacing masses set on single bodies earlier.
    SetBodyPartsMass(_bodyPartsMass);
}

void PuppetBodyParts::OnDisable() {
    Clock::OnPostPhysics.Remove(_onPostPhysics);
    _onPostPhysics = 0;
}

void PuppetBodyParts::SetupBodyParts() {
    for (std::size_t i = 0; i < BodyParts.size(); ++i) BodyParts[i]->Setup(static_cast<std::uint8_t>(i));
}

// Mass-weighted mean of the parts still attached: 10 kg at height 1 and 30 kg at height 2 give 70
// / 40 = 1.75.
void PuppetBodyParts::OnPhysics(float) {
    float mass = 0;
    Vector3 sum(0);
    for (const runtime::Ref<BodyPart>& part : BodyParts) {
        if (part->Severed) continue;
        const float m = part->Body->Mass();
        sum += m * part->Body->WorldCenterOfMass();
        mass += m;
    }
    CenterOfMass = sum / mass;
}

// Only hits are cached, so a name that is missing now can still be found later.
BodyPart* PuppetBodyParts::GetBodyPart(const std::string& name) {
    if (auto cached = _nameToBodyPart.find(name); cached != _nameToBodyPart.end()) return cached->second.Get();
    for (const runtime::Ref<BodyPart>& part : BodyParts) {
        if (part && part->Name == name) {
            _nameToBodyPart.emplace(name, part);
            return part.Get();
        }
    }
    return nullptr;
}

std::uint8_t PuppetBodyParts::GetBodyPartId(const std::string& name) {
    if (!_nameToId.contains(name)) {
        BodyPart* part = GetBodyPart(name);
        // Thrown before anything is stored, so a failed lookup leaves no entry behind.
        if (!part) throw std::runtime_error(fmt::format("no body part is named \"{}\"", name));
        _nameToId.emplace(name, part->Id);
    }
    return _nameToId.at(name);
}

void PuppetBodyParts::SetSelfCollisionEnabled(bool enabled) {
    _selfCollisionEnabled = enabled;
    for (const runtime::Ref<BodyPart>& a : BodyParts)
        for (const runtime::Ref<BodyPart>& b : BodyParts) {
            // Colliders within one part are left alone.
            if (a == b) continue;
            for (const auto& colliderA : a->Colliders)
                for (const auto& colliderB : b->Colliders)
                    runtime::physics::Physics::IgnoreCollision(*colliderA, *colliderB, !enabled);
        }
}

void PuppetBodyParts::SetJointBreakForce(float newtons) {
    _jointBreakForce = newtons;
    // Parts without a joint wrapper are skipped; the value is stored above so that OnEnable can
    // apply it again.
    for (const runtime::Ref<BodyPart>& part : BodyParts)
        if (ConfigurableJointWrapper* wrapper = part->JointWrapper()) wrapper->SetBreakForce(newtons);
}

void PuppetBodyParts::SetBodyPartsMass(float kilograms) {
    _bodyPartsMass = kilograms;
    for (const runtime::Ref<BodyPart>& part : BodyParts) part->Body->SetMass(kilograms);
}

}  // namespace Ragdolls::Engine::Physics
