// The fighter state stream of NetworkPlayer: the host's snapshot, the client's apply and the
// client's playback of the received states.
#include "game/effects/BloodManager.h"
#include "game/multiplayer/FiniteValues.h"
#include "game/multiplayer/HostBounds.h"
#include "game/multiplayer/NetworkPlayer.h"
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerHealth.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/core/Object.h"
#include "runtime/core/Time.h"
#include "runtime/core/Transform.h"
#include "runtime/net/PayloadError.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/physics/RigidBody.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <ranges>

namespace Assets::Scripts {

using Ragdolls::Engine::Physics::BodyPart;
using runtime::Quaternion;
using runtime::Vector3;

namespace {

const std::vector<runtime::Ref<BodyPart>>& PartsOf(const Wrestler& wrestler) { return wrestler.BodyParts->BodyParts; }

}  // namespace

void NetworkPlayer::SetupClient() {
    for (const auto& part : PartsOf(*Wrestler))
        if (part && part->Body) part->Body->SetIsKinematic(true);
}

// Host: the state of the bound fighter for every client, in answer to each CmdUpdate.

void NetworkPlayer::CmdUpdateReceived() {
    if (!CommandSideOk("CmdUpdate")) return;
    // The host's own player never watches for lag: only the client's stream can stall. A
    // request while either side is between rounds still shows that the client is there.
    if (!IsOwner()) LagDetect();
    if (Wrestler && AnswerDue()) RpcUpdate(Wrestler->Health->Health());
}

bool NetworkPlayer::AnswerDue() {
    const double now = runtime::Time::RealtimeSinceStartup();
    // Credit for at most two answers carries over: a late request and a prompt one after it
    // both get theirs, a flood gets no more than the interval allows.
    _answerCredit = std::min(_answerCredit + (now - _lastRequest), 2.0 * UpdateInterval);
    _lastRequest = now;
    if (_answerCredit < UpdateInterval) return false;
    _answerCredit -= UpdateInterval;
    return true;
}

void NetworkPlayer::RpcUpdate(float health) {
    // Written straight from the parts into a pooled writer: no per-message arrays.
    const auto& parts = PartsOf(*Wrestler);
    const auto transform = [&](auto field) { return parts | std::views::transform(field); };
    auto writer = GetWriter();
    writer->WriteFloat(health);
    writer->WriteArray(transform([](const runtime::Ref<BodyPart>& p) { return p->GetTransform().LocalPosition(); }));
    writer->WriteArray(transform([](const runtime::Ref<BodyPart>& p) { return p->GetTransform().LocalRotation(); }));
    writer->WriteArray(transform([](const runtime::Ref<BodyPart>& p) { return p->Pain; }));
    writer->WriteArray(transform([](const runtime::Ref<BodyPart>& p) { return p->IsCut; }));
    SendRpc(TypeName, "RpcUpdate", *writer);
}

// Client: applies the host's state to the kinematic copy.

void NetworkPlayer::RpcUpdateReceived(float health, std::vector<Vector3> bodyPositions,
                                      std::vector<Quaternion> bodyRotations, std::vector<float> bodyPain,
                                      std::vector<bool> isCut) {
    if (!RpcSideOk("RpcUpdate") || !Wrestler) return;
    // Index i names the same part on both sides; a stream that disagrees, or would put a body
    // at infinity, is refused as malformed before anything changes.
    const std::size_t count = PartsOf(*Wrestler).size();
    if (bodyPositions.size() != count || bodyRotations.size() != count || bodyPain.size() != count ||
        isCut.size() != count)
        throw runtime::net::PayloadError(fmt::format("RpcUpdate for {} body parts, this fighter has {}",
                                                     bodyPositions.size(), count));
    if (!std::isfinite(health) || !std::ranges::all_of(bodyPositions, [](Vector3 p) { return Finite(p); }) ||
        !std::ranges::all_of(bodyRotations, [](Quaternion q) { return Finite(q) && glm::length(q) > 0; }))
        throw runtime::net::PayloadError("RpcUpdate with a non-finite pose");
    for (Vector3& p : bodyPositions) p = HostBounds::Bounded(p);
    for (Quaternion& q : bodyRotations) q = HostBounds::Bounded(q);
    _received.Push(runtime::Time::RealtimeSinceStartup(), std::move(bodyPositions), std::move(bodyRotations));
    ApplyState(std::clamp(health, 0.0f, HostBounds::MaxHealth), bodyPain, isCut);
    LagDetect();
}

void NetworkPlayer::ApplyState(float health, const std::vector<float>& bodyPain, const std::vector<bool>& isCut) {
    Wrestler->Health->SetHealth(health);
    if (health == 0) Wrestler->Locomotion->Fail(FallCause::Remote);
    const auto& parts = PartsOf(*Wrestler);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        BodyPart* part = parts[i].Get();
        if (!part) continue;
        part->Pain = runtime::Clamp01(bodyPain[i]);
        if (part->IsCut != isCut[i]) {
            if (isCut[i]) {
                BloodManager::StartBlood(part);
            } else if (part->Parent) {
                // The host has the limb back (a new round): its stump's flows go.
                for (auto* system : part->Parent->GetObject().GetComponentsInChildren<runtime::particles::ParticleSystem>(true))
                    runtime::Object::Destroy(&system->GetObject());
            }
        }
        part->IsCut = isCut[i];
    }
}

void NetworkPlayer::OnUpdate() {
    if (IsServer() || !Wrestler || _received.Empty()) return;
    _received.Advance(runtime::Time::RealtimeSinceStartup());
    const auto& parts = PartsOf(*Wrestler);
    for (std::size_t i = 0; i < parts.size() && i < _received.Parts(); ++i) {
        if (!parts[i]) continue;
        runtime::Transform& transform = parts[i]->GetTransform();
        transform.SetLocalPosition(_received.Position(i));
        transform.SetLocalRotation(_received.Rotation(i));
    }
}

}  // namespace Assets::Scripts
