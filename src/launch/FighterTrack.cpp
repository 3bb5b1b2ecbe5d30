/*
 * Turns a fighter's body positions into rows of numbers. Each step adds foot slide and planted
 * time to running sums; once the interval has passed, a row is written from the current pose and
 * those sums, which then restart from zero. Step must therefore run once per physics step, or the
 * sums miss movement.
 */
#include "launch/FighterTrack.h"

#include "game/ragdoll/BodyPart.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerHealth.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/core/Transform.h"
#include "runtime/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

namespace Scenes {

using runtime::Vector3;

namespace {
constexpr float PlantedHeight = 0.1f;  // a foot body this close to the ground stands on it, m
}

FighterTrack::FighterTrack(const Assets::Scripts::Wrestler& fighter, float interval)
    : _fighter(fighter), _interval(interval) {
    const auto& l = *fighter.Locomotion;
    // Set before the first step, which would otherwise measure slide from the origin.
    _feet = {l.LeftFoot->Position(), l.RightFoot->Position()};
    Sample();  // where it starts
}

bool FighterTrack::Planted(const Vector3& foot) const {
    return foot.y - _fighter.Locomotion->GroundHeight <= PlantedHeight;
}

void FighterTrack::Step(float timeStep) {
    const auto& l = *_fighter.Locomotion;
    const std::array<Vector3, 2> feet{l.LeftFoot->Position(), l.RightFoot->Position()};
    for (std::size_t i = 0; i < feet.size(); ++i) {
        // The foot must be down at both ends of the step, so a step in which it lifts or lands
        // adds nothing.
        if (Planted(_feet[i]) && Planted(feet[i])) {
            _slide += glm::length(runtime::Vector2(feet[i].x - _feet[i].x, feet[i].z - _feet[i].z));
            // Counted per foot: both feet down for a 0.01 s step add 0.02.
            _planted += timeStep;
        }
    }
    _feet = feet;
    _time += timeStep;
    _sinceSample += timeStep;
    // The small tolerance keeps rounding in the summed steps from delaying a sample by a whole
    // step.
    if (_sinceSample + 1e-4f >= _interval) Sample();
}

void FighterTrack::Sample() {
    const auto& l = *_fighter.Locomotion;
    const Vector3 hips = l.Hips->Position();
    const Vector3 chest = l.Chest->Position();
    // The clamp matters because rounding can push the dot product past 1, where acos gives NaN.
    const float upright = std::clamp(glm::dot(l.Chest->GetTransform().Forward(), Vector3(0, 1, 0)), -1.0f, 1.0f);
    Vector3 toward = l.OpponentChest ? l.OpponentChest->Position() - chest : Vector3(0);
    toward.y = 0;
    float reach = 0;
    bool anyHand = false;
    if (glm::length(toward) > 1e-4f) {
        toward = glm::normalize(toward);
        for (const auto& hand : l.Hands) {
            if (!hand || hand->Severed) continue;
            const float ahead = glm::dot(hand->Body->Position() - chest, toward);
            // The first intact hand replaces the initial 0, so hands behind the chest give a
            // negative reach.
            reach = anyHand ? std::max(reach, ahead) : ahead;
            anyHand = true;
        }
    }
    // Walking and attacks follow the heading, and nothing turns it toward the opponent: a fighter
    // turned far off can walk past its opponent, or into the ropes, for good.
    float facing = 0;
    if (glm::length(toward) > 1e-4f && l.Orientation) {
        Vector3 forward = -l.Orientation->GetTransform().Up();
        forward.y = 0;
        if (glm::length(forward) > 1e-4f)
            facing = std::acos(std::clamp(glm::dot(glm::normalize(forward), toward), -1.0f, 1.0f)) * runtime::Rad2Deg;
    }
    _samples.push_back(runtime::Json::array({_time, hips.x, hips.y, hips.z, std::acos(upright) * runtime::Rad2Deg, reach,
                                             _slide, _planted, _fighter.Health->Health(), l.Stagger ? 1 : 0, facing}));
    // The excess is dropped, not carried over: with 0.03 s steps and a 0.1 s interval, samples
    // come every 0.12 s.
    _sinceSample = 0;
    _slide = _planted = 0;
}

}  // namespace Scenes
