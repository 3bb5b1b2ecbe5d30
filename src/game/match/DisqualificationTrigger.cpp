/*
 * Traces a collision from the collider to its body part, then to the owning fighter, and reports a
 * boundary fall.
 */
#include "game/match/DisqualificationTrigger.h"

#include "game/ragdoll/BodyPart.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/core/Object.h"
#include "runtime/physics/Collider.h"

namespace Assets::Scripts {

void DisqualificationTrigger::OnCollisionEnter(const runtime::physics::Collision& collision) {
    if (!collision.collider) return;
    const auto* part = collision.collider->GetObject().GetComponent<Ragdolls::Engine::Physics::BodyPart>();
    // Scenery without a BodyPart and parts without an owner or locomotion are ignored too.
    if (!part || part->Severed || !part->Owner || !part->Owner->Locomotion) return;
    part->Owner->Locomotion->Fail(FallCause::Boundary);  // acts once per fighter
}

}  // namespace Assets::Scripts
