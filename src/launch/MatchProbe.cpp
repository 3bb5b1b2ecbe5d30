/*
 * Collects what happens in a match through event handlers and turns it into a JSON report. Start
 * records each fighter's starting state and subscribes to sounds, splashes, clock steps, falls and
 * health changes; the handlers then fill Fighters, Sounds and Splashes until OnDestroy
 * unsubscribes. Health and splash events work as a pair: OnHealth leaves the latest loss in
 * _lastLoss and OnSplash credits it. Report can be called while the probe is alive, as it reads
 * the gathered data and the fighters' current state without changing the probe.
 */
#include "launch/MatchProbe.h"

#include "game/effects/AudioManager.h"
#include "game/effects/BloodManager.h"
#include "game/frame/Clock.h"
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/ConfigurableJointWrapper.h"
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
using Ragdolls::Engine::Clock;

// Fighters are looked up once, here, so one that appears later gets no watch entry and no
// handlers.
void MatchProbe::Start() {
    for (Wrestler* w : runtime::Object::FindObjectsOfType<Wrestler>()) Observe(*w);
    _onSound = AudioManager::OnPlaySound.Add([this](const std::string& name, bool, bool, float, float) { ++Sounds[name]; });
    _onSplash = BloodManager::OnBloodOneShot.Add([this](float, runtime::Vector3, runtime::Vector3) { OnSplash(); });
    _onStep = Clock::OnPostPhysics.Add([this](float step) { OnStep(step); });
    if (ListBlows) {
        _blows.emplace();
        _beforeStep = Clock::OnPrePhysics.Add([this](float) { BeforeStep(); });
    }
}

// The clock runs once the scene's bootstrap has started every component, the damage rule
// among them: listening from the first step on, the ledger hears each collision after it.
void MatchProbe::BeforeStep() {
    // Listening begins on the first step and not in Start, and the test keeps later steps from
    // subscribing again.
    if (!_blows->Listening()) _blows->Listen(runtime::Object::FindObjectsOfType<Wrestler>());
    _blows->BeforeStep();
}

// Takes the baseline that later figures are measured from: the hips' place for "advance" and the
// health for the first loss. The handlers capture the fighter by reference and the probe by
// `this`, so both must outlive the subscriptions.
void MatchProbe::Observe(Wrestler& w) {
    MatchProbe::Watch& watch = Fighters[&w];
    watch.HipsStart = w.Locomotion->Hips->Position();
    watch.Health = w.Health->Health();
    if (TrackInterval > 0) watch.Track.emplace(w, TrackInterval);
    // The handle is kept beside a Ref to its owner, so OnDestroy can tell whether that component
    // still exists before unsubscribing.
    _onFell.emplace_back(w.Locomotion, w.Locomotion->OnFell.Add([this, &w](WrestlerLocomotion*) {
        Fighters[&w].Fell = Fall{_time, w.Locomotion->Hips->Position().y};
    }));
    _onHealth.emplace_back(w.Health, w.Health->OnHealthChanged.Add([this, &w](float value) { OnHealth(w, value); }));
}

// The handlers hold `this`, so they have to be gone before the probe is; a later event would
// otherwise call into a dead object.
void MatchProbe::OnDestroy() {
    AudioManager::OnPlaySound.Remove(_onSound);
    BloodManager::OnBloodOneShot.Remove(_onSplash);
    Clock::OnPostPhysics.Remove(_onStep);
    Clock::OnPrePhysics.Remove(_beforeStep);
    _blows.reset();
    for (auto& [locomotion, handle] : _onFell)
        if (locomotion) locomotion->OnFell.Remove(handle);
    for (auto& [health, handle] : _onHealth)
        if (health) health->OnHealthChanged.Remove(handle);
}

// A blow writes the health and then, when it is hard enough, splashes, inside one collision
// handler: a splash right after a loss is that loss's.
void MatchProbe::OnHealth(const Wrestler& w, float value) {
    MatchProbe::Watch& watch = Fighters[&w];
    // From 100 to 88 is a loss of 12. A rise gives a negative figure: it moves the baseline but
    // counts as no loss, so health regained isn't subtracted from HealthLost.
    const float lost = watch.Health - value;
    watch.Health = value;
    // Cleared before the early return, so a splash after a fall or a rise in health isn't credited
    // to an older blow.
    _lastLoss = {};
    if (w.Locomotion->Failed || lost <= 0) return;  // a fall's zeroing is no blow
    watch.HealthLost += lost;
    _lastLoss = {&w, lost};
    if (_blows) _blows->Lost(w, lost);
}

// Each splash adds to the total, but a loss is credited once: after a loss of 12, the first splash
// adds 12 to the splashing blows and clears it, and a second splash adds to Splashes alone.
void MatchProbe::OnSplash() {
    ++Splashes;
    if (_blows) _blows->Splashed();
    if (!_lastLoss.Fighter) return;
    MatchProbe::Watch& watch = Fighters[_lastLoss.Fighter];
    watch.HealthLostToSplashingBlows += _lastLoss.Amount;
    ++watch.SplashingBlowsTaken;
    _lastLoss = {};
}

void MatchProbe::OnStep(float timeStep) {
    // The sum of the steps seen so far; a fall announced before this call is stamped without the
    // current step.
    _time += timeStep;
    if (_blows) _blows->Advance(timeStep);
    for (auto& [w, watch] : Fighters) {
        if (watch.Track) watch.Track->Step(timeStep);
        // Comes after the track's step on purpose: a fallen fighter is still tracked, but pulls on
        // its joints no longer count toward the peak.
        if (w->Locomotion->Failed) continue;
        for (const auto& part : w->BodyParts->BodyParts) {
            auto* wrapper = part ? part->JointWrapper() : nullptr;
            const auto* joint = wrapper ? wrapper->Joint() : nullptr;
            if (!joint) continue;
            const float force = glm::length(joint->CurrentForce());
            // The comparison is strict, so of two equal pulls the earlier one keeps its part's
            // name.
            if (force > watch.Peak.Force) watch.Peak = {force, part->Name};
        }
    }
}

// Goes by the falls recorded through OnFell, so it stays true once a fall has been seen.
bool MatchProbe::AnyFailed() const {
    for (const auto& [w, watch] : Fighters)
        if (watch.Fell) return true;
    return false;
}

std::string MatchProbe::Report(unsigned seed, double seconds) const {
    runtime::Json report;
    report["seed"] = seed;
    report["seconds"] = static_cast<float>(seconds);
    runtime::Json fighters = runtime::Json::array();
    // Walks the fighters present now, not the map; one without a watch entry still gets its name,
    // health and severed parts, but not the watched fields.
    for (Wrestler* w : runtime::Object::FindObjectsOfType<Wrestler>()) {
        const WrestlerLocomotion& l = *w->Locomotion;
        runtime::Json f;
        f["name"] = w->Name;
        f["health"] = w->Health->Health();
        f["failed"] = l.Failed;
        f["cause"] = l.Failed ? runtime::Json(FallCauseName(l.Cause)) : runtime::Json();
        runtime::Json severed = runtime::Json::array();
        for (const auto& part : w->BodyParts->BodyParts)
            if (part && part->Severed) severed.push_back(part->Name);
        f["severed"] = severed;
        const runtime::Vector3 hips = l.Hips->Position();
        f["hips_height"] = hips.y;
        const auto watch = Fighters.find(w);
        // Without a known opponent the lookup finds nothing and "advance" is left out of the
        // report.
        const auto opponent = Fighters.find(l.Opponent.Get());
        if (watch != Fighters.end() && opponent != Fighters.end()) {
            // Toward the opponent's starting place, in the ground plane.
            runtime::Vector3 toward = opponent->second.HipsStart - watch->second.HipsStart;
            toward.y = 0;
            const float length = glm::length(toward);
            // Projects the hips' displacement on the unit vector toward the opponent's start. With
            // starts at x = 0 and x = 2 and the hips now at x = 0.5, advance is 0.5; a retreat is
            // negative. Height drops out because toward.y is 0, and equal starting places give 0
            // instead of a division by zero.
            f["advance"] = length > 0 ? glm::dot(hips - watch->second.HipsStart, toward / length) : 0.0f;
        }
        if (watch != Fighters.end()) {
            const MatchProbe::Watch& seen = watch->second;
            f["joint_peak"] = seen.Peak.Force;
            f["joint_peak_part"] = seen.Peak.Part;
            f["standing_height"] = l.StandingHeight;
            // Null marks a fighter that never fell, which keeps it apart from a fall at time 0.
            f["fall_time"] = seen.Fell ? runtime::Json(seen.Fell->Time) : runtime::Json();
            f["fall_hips_height"] = seen.Fell ? runtime::Json(seen.Fell->HipsHeight) : runtime::Json();
            f["health_lost"] = seen.HealthLost;
            f["health_lost_to_splashes"] = seen.HealthLostToSplashingBlows;
            f["splashing_blows_taken"] = seen.SplashingBlowsTaken;
            // The track and the blows appear as keys only when they were asked for before Start.
            if (seen.Track) f["track"] = seen.Track->Samples();
            if (_blows) f["blows"] = _blows->Taken(*w);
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
