#include "ReplayKit.h"

#include "game/effects/BloodManager.h"
#include "game/frame/Clock.h"
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/settings/SettingsManager.h"
#include "game/wrestler/Wrestler.h"
#include "runtime/core/SceneManager.h"
#include "runtime/physics/RigidBody.h"
#include "scenes/Scenes.h"

#include <stdexcept>

namespace replaytest {

ReplayKit::ReplayKit(unsigned seed) {
    // One physics step per 0.01 s frame: the match controller sets the time scale to the game speed.
    Assets::Scripts::SettingsManager::Current.GameSpeed = 1;
    Scenes::RegisterAll({.Seed = seed, .BotVsBot = true});
    runtime::SceneManager::LoadScene("Game");
    // Up once the bootstrap has woken the blood manager and let the clock run.
    const auto up = [] {
        return Assets::Scripts::ReplayManager::Instance && Assets::Scripts::BloodManager::Instance &&
               Ragdolls::Engine::Clock::RunUpdate;
    };
    for (int i = 0; i < 500 && !up(); ++i) _app.Frames(1, Step);
    if (!up()) throw std::runtime_error("the match scene did not come up");
    _manager = Assets::Scripts::ReplayManager::Instance.Get();
}

ReplayKit::~ReplayKit() { Assets::Scripts::SettingsManager::Current = {}; }

void ReplayKit::RecordFight(long frames) {
    _manager->StartRecording();
    Frames(frames);
    _manager->StopRecording();
    Frames(1);  // the wait in progress ends with one last frame
}

Assets::Scripts::ReplayLimb ReplayKit::LivePose(std::size_t actor, std::size_t limb) const {
    const auto& part = _manager->Characters[actor]->BodyParts->BodyParts[limb];
    return {.IsCut = part->IsCut, .Pain = part->Pain, .Position = part->Body->Position(),
            .Rotation = runtime::EulerAngles(part->Body->Rotation())};
}

std::size_t ReplayKit::LimbCount(std::size_t actor) const {
    return _manager->Characters[actor]->BodyParts->BodyParts.size();
}

float AngleBetween(runtime::Vector3 eulerA, runtime::Vector3 eulerB) {
    return runtime::Angle(runtime::Euler(eulerA), runtime::Euler(eulerB));
}

}  // namespace replaytest
