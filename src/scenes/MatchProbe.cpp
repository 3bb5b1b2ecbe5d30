#include "scenes/MatchProbe.h"

#include "game/effects/AudioManager.h"
#include "game/effects/BloodManager.h"
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerHealth.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/core/Object.h"
#include "runtime/physics/RigidBody.h"
#include "runtime/storage/Json.h"

namespace Scenes {

using namespace Assets::Scripts;

static std::string CauseOf(const Wrestler& w) {
    const WrestlerLocomotion& l = *w.Locomotion;
    if (w.Health->Health() < 0) return "health";
    if (l.Head && l.Head->Severed) return "head";
    if (l.GroundLayer() == l.DisqualificationLayer) return "ringout";
    return "fell";
}

void MatchProbe::Start() {
    for (Wrestler* w : runtime::Object::FindObjectsOfType<Wrestler>()) {
        Causes[w] = "";
        w->Locomotion->OnFell.Add([this, w](WrestlerLocomotion*) { Causes[w] = CauseOf(*w); });
    }
    _onSound = AudioManager::OnPlaySound.Add([this](const std::string& name, bool, bool, float, float) { ++Sounds[name]; });
    _onSplash = BloodManager::OnBloodOneShot.Add([this](float, runtime::Vector3, runtime::Vector3) { ++Splashes; });
}

void MatchProbe::OnDestroy() {
    AudioManager::OnPlaySound.Remove(_onSound);
    BloodManager::OnBloodOneShot.Remove(_onSplash);
}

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
        f["hips_height"] = w->Locomotion->Hips->Position().y;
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
