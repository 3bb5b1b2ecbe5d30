/*
 * Collects facts about a running match through events and hands them out as one JSON text. Start
 * notes each fighter's starting place and subscribes to falls, sounds, blood and physics steps;
 * the handlers fill the public maps and counters until OnDestroy drops the three static
 * subscriptions. Report joins these running totals with health, severed parts and hip positions
 * read at the moment of the call.
 */
#include "scenes/MatchProbe.h"

#include "game/effects/AudioManager.h"
#include "game/effects/BloodManager.h"
#include "game/frame/Clock.h"
#include "game/ragdoll/ConfigurableJointWrapper.h"
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerHealth.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/core/Object.h"
#include "runtime/physics/ConfigurableJoint.h"
#include "runtime/physics/RigidBody.h"
#include "runtime/storage/Json.h"

namespace Scenes {

using namespace Assets::Scripts;

// Gives every fighter found now an entry in the three maps. SampleJoints walks JointPeaks, so a
// fighter created later has no joints sampled and no advance in the report.
void MatchProbe::Start() {
    for (Wrestler* w : runtime::Object::FindObjectsOfType<Wrestler>()) {
        Causes[w] = "";
        JointPeaks[w] = {};
        HipsStart[w] = w->Locomotion->Hips->Position();
        w->Locomotion->OnFell.Add([this, w](WrestlerLocomotion*) { Causes[w] = FallCauseName(w->Locomotion->Cause); });
    }
    _onSound = AudioManager::OnPlaySound.Add([this](const std::string& name, bool, bool, float, float) { ++Sounds[name]; });
    _onSplash = BloodManager::OnBloodOneShot.Add([this](float, runtime::Vector3, runtime::Vector3) { ++Splashes; });
    _onStep = Ragdolls::Engine::Clock::OnPostPhysics.Add([this](float) { SampleJoints(); });
}

void MatchProbe::OnDestroy() {
    AudioManager::OnPlaySound.Remove(_onSound);
    BloodManager::OnBloodOneShot.Remove(_onSplash);
    Ragdolls::Engine::Clock::OnPostPhysics.Remove(_onStep);
}

// A fallen fighter is passed over, so its peak stays as it was while standing. The strict
// comparison keeps the earlier part on a tie: pulls of 300, 450 and 450 N leave 450 with the
// second part's name.
void MatchProbe::SampleJoints() {
    for (auto& [w, peak] : JointPeaks) {
        if (w->Locomotion->Failed) continue;
        for (const auto& part : w->BodyParts->BodyParts) {
            auto* wrapper = part ? part->JointWrapper() : nullptr;
            const auto* joint = wrapper ? wrapper->Joint() : nullptr;
            if (!joint) continue;
            const float force = glm::length(joint->CurrentForce());
            if (force > peak.Force) peak = {force, part->Name};
        }
    }
}

// Goes by the causes written on OnFell, not by the Failed flag.
bool MatchProbe::AnyFailed() const {
    for (const auto& [w, cause] : Causes)
        if (!cause.empty()) return true;
    return false;
}

std::string MatchProbe::Report(unsigned seed, double seconds) const {
    runtime::Json report;
    report["seed"] = seed;
    report["seconds"] = static_cast<float>(seconds);
    runtime::Json fighters = runtime::Json::array();
    for (Wrestler* w : runtime::Object::FindObjectsOfType<Wrestler>()) {
        runtime::Json f;
        f["name"] = w->Name;
        f["health"] = w->Health->Health();
        f["failed"] = w->Locomotion->Failed;
        const auto cause = Causes.find(w);
        f["cause"] = cause == Causes.end() || cause->second.empty() ? runtime::Json() : runtime::Json(cause->second);
        runtime::Json severed = runtime::Json::array();
        for (const auto& part : w->BodyParts->BodyParts)
            if (part && part->Severed) severed.push_back(part->Name);
        f["severed"] = severed;
        const runtime::Vector3 hips = w->Locomotion->Hips->Position();
        f["hips_height"] = hips.y;
        const auto start = HipsStart.find(w);
        const auto opponent = HipsStart.find(w->Locomotion->Opponent.Get());
        // Advance is left out when either start is unknown, which covers a fighter with no
        // opponent, as a null key is never in the map.
        if (start != HipsStart.end() && opponent != HipsStart.end()) {
            // Toward the opponent's starting place, in the ground plane.
            runtime::Vector3 toward = opponent->second - start->second;
            toward.y = 0;
            const float length = glm::length(toward);
            // Projects the hips' shift on the unit direction. From x = -1, with the opponent
            // starting at x = 1, hips now at x = -0.4 give 0.6 m; stepping back gives a negative
            // value. Equal starting places would divide by zero, so they give 0.
            f["advance"] = length > 0 ? glm::dot(hips - start->second, toward / length) : 0.0f;
        }
        if (const auto peak = JointPeaks.find(w); peak != JointPeaks.end()) {
            f["joint_peak"] = peak->second.Force;
            f["joint_peak_part"] = peak->second.Part;
        }
        fighters.push_back(f);
    }
    report["fighters"] = fighters;
    runtime::Json sounds = runtime::Json::object();
    for (const auto& [name, count] : Sounds) sounds[name] = count;
    report["sounds"] = sounds;
    report["splashes"] = Splashes;
    return report.dump();
}

}  // namespace Scenes
