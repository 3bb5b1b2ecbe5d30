/*
 * Runs one timed routine from Start: it waits for the match clock, cuts Bleeder's forearm, sends
 * three splashes at Target's chest and then sets the time scale to zero.
 */
#include "scenes/BloodDemoDirector.h"

#include "game/effects/BloodManager.h"
#include "game/frame/Clock.h"
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/wrestler/Wrestler.h"
#include "runtime/core/Object.h"
#include "runtime/core/Time.h"

namespace Scenes {

using Assets::Scripts::BloodManager;
using Ragdolls::Engine::Clock;

void BloodDemoDirector::Start() { StartRoutine(Stage()); }

runtime::Routine BloodDemoDirector::Stage() {
    co_await runtime::WaitUntil{[] { return Clock::_instance && Clock::RunUpdate; }};
    co_await runtime::WaitForSeconds{0.4f};
    if (auto* forearm = Bleeder->BodyParts->GetBodyPart("LowerArm_L")) forearm->Cut();
    // The point is worked out once, right after the cut, so the splashes don't follow Target if it
    // moves.
    const runtime::Vector3 chest = Target->BodyParts->Hips->GetTransform().Position() + runtime::Vector3(0, 0.45f, 0);
    struct Splash {
        float delay;      // s after the previous one
        float magnitude;  // hit strength
        runtime::Vector3 offset, normal;
    };
    for (const Splash& s : {Splash{0.3f, 30000, {-0.15f, 0, 0.15f}, {-0.5f, 0.6f, 0.6f}},
                            Splash{0.5f, 24000, {-0.2f, -0.3f, 0.2f}, {-0.7f, 0.2f, 0.7f}},
                            Splash{0.4f, 20000, {-0.1f, 0.2f, 0.1f}, {-0.3f, 0.8f, 0.5f}}}) {
        co_await runtime::WaitForSeconds{s.delay};
        BloodManager::StartBloodOneShot(s.magnitude, chest + s.offset, glm::normalize(s.normal));
    }
    // 1.2 s is the sum of the splash delays, 0.3 + 0.5 + 0.4, which leaves 1.4 s by default; a
    // changed delay has to be changed here too.
    co_await runtime::WaitForSeconds{HoldAfter - 1.2f};
    runtime::Time::SetTimeScale(0);
}

}  // namespace Scenes
