/*
 * Joins two reports of one hit. Lost and Splashed fill a pending entry while the damage rule runs,
 * and the ledger's own collision handler then turns it into a Blow for the struck fighter. This
 * needs Listen to come after the damage rule's subscription, BeforeStep ahead of each physics
 * step, and Advance to move the clock that stamps the blows.
 */
#include "launch/BlowLedger.h"

#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/wrestler/Wrestler.h"
#include "runtime/core/Object.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Collision.h"
#include "runtime/physics/RigidBody.h"

#include "runtime/core/Math.h"

namespace Scenes {

BlowLedger::~BlowLedger() {
    // The handlers capture this ledger, so they must be gone before it is; parts that no longer
    // exist are skipped.
    for (auto& [part, handle] : _onCollision)
        if (part) part->OnCollision.Remove(handle);
}

void BlowLedger::Listen(const std::vector<Wrestler*>& fighters) {
    for (Wrestler* w : fighters)
        for (const runtime::Ref<BodyPart>& part : w->BodyParts->BodyParts)
            if (part)
                _onCollision.emplace_back(part, part->OnCollision.Add([this](const runtime::physics::Collision& c, BodyPart* p) {
                    OnCollision(c, *p);
                }));
}

void BlowLedger::BeforeStep() {
    for (auto& [part, handle] : _onCollision)
        if (part) _speedBefore[part.Get()] = glm::length(part->Body->Velocity());
}

// Replaces the whole entry and clears Punch, so Splashed has to follow the loss it belongs to.
void BlowLedger::Lost(const Wrestler& fighter, float amount) { _pending = {&fighter, amount, false}; }

void BlowLedger::Splashed() {
    if (_pending.Fighter) _pending.Punch = true;
}

void BlowLedger::OnCollision(const runtime::physics::Collision& collision, const BodyPart& part) {
    // Emptied even when the entry does not match, so a loss is never credited to a later
    // collision.
    const Pending pending = std::exchange(_pending, {});
    if (pending.Fighter != part.Owner.Get()) return;  // the collision took nothing
    const runtime::Object* other = collision.collider ? &collision.collider->GetObject() : nullptr;
    const BodyPart* striker = other ? other->GetComponent<BodyPart>() : nullptr;
    // StrikerBefore was saved by BeforeStep, while StrikerAfter is read now, during the collision
    // callback.
    _taken[pending.Fighter].push_back({.Time = _time,
                                       .By = striker ? striker->Name : other ? other->Name() : "",
                                       .On = part.Name,
                                       .Contact = glm::length(collision.RelativeVelocity),
                                       .StrikerBefore = striker ? _speedBefore[striker] : 0.0f,
                                       .StrikerAfter = striker ? glm::length(striker->Body->Velocity()) : 0.0f,
                                       .Lost = pending.Lost,
                                       .Punch = pending.Punch});
}

runtime::Json BlowLedger::Taken(const Wrestler& fighter) const {
    runtime::Json list = runtime::Json::array();
    const auto found = _taken.find(&fighter);
    // A fighter who has lost nothing gets an empty array.
    if (found == _taken.end()) return list;
    for (const Blow& b : found->second)
        list.push_back(runtime::Json::array({b.Time, b.By, b.On, b.Contact, b.StrikerBefore, b.StrikerAfter, b.Lost, b.Punch ? 1 : 0}));
    return list;
}

}  // namespace Scenes
