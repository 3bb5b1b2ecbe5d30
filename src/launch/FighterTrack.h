#pragma once
// One fighter's motion sampled for the tuning harness at a fixed interval of physics time: where
// its hips are, how far its chest tilts, how far its hands reach toward the opponent, how far its
// planted feet slid, its health and how far its heading is turned from its opponent.
#include "runtime/core/Math.h"
#include "runtime/storage/Json.h"

#include <array>

namespace Assets::Scripts {
class Wrestler;
}

namespace Scenes {

class FighterTrack {
public:
    /// A sample now and then every `interval` s.
    FighterTrack(const Assets::Scripts::Wrestler& fighter, float interval);

    /// After each physics step of `timeStep` s.
    void Step(float timeStep);
    /// [t, hips x, hips y, hips z, chest tilt, reach, slide, planted, health, stepping, facing]
    /// per sample: s, m, m, m, degrees from upright, m of the farther intact hand ahead of the
    /// chest toward the opponent's chest, m the feet moved along the mat while planted since the
    /// last sample, foot-seconds planted since the last sample, health, 1 once the fighter steps,
    /// degrees between its heading and the way to the opponent's chest in the ground plane.
    const runtime::Json& Samples() const { return _samples; }

private:
    void Sample();
    bool Planted(const runtime::Vector3& foot) const;

    const Assets::Scripts::Wrestler& _fighter;
    float _interval;
    float _time = 0, _sinceSample = 0;
    float _slide = 0, _planted = 0;
    std::array<runtime::Vector3, 2> _feet{};
    runtime::Json _samples = runtime::Json::array();
};

}  // namespace Scenes
