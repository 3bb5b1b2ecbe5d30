#include "launch/NetPlayProbe.h"

#include "game/match/GameUI.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/core/Object.h"
#include "runtime/core/Time.h"
#include "runtime/physics/RigidBody.h"

#include <algorithm>

namespace Scenes {

using Assets::Scripts::GameUI;
using Assets::Scripts::Wrestler;

namespace {

// Frames on each side of the judged one over which its speed is taken: short, so that a fall's
// acceleration reads as speed, long enough to span a state interval or two.
constexpr std::size_t SpeedWindow = 3;
// Below this the hips count as standing still, m/s: a twitch of a still body is no jump.
constexpr float StillSpeed = 0.1f;

}  // namespace

void NetPlayProbe::LateUpdate() {
    WatchWarning();
    GameUI* game = GameUI::Instance.Get();
    // The fight only: the end of a round rewinds the replay through the stream at speed.
    const bool fighting = game && !GameUI::RoundEnded;
    for (std::size_t side = 0; side < 2; ++side) {
        if (!fighting) {
            _samples[side].clear();
            continue;
        }
        WatchHips(_samples[side], side == 0 ? game->LeftWrestler : game->RightWrestler, _watched[side]);
    }
}

void NetPlayProbe::WatchWarning() {
    const GameUI* game = GameUI::Instance.Get();
    const bool shown = game && game->ConnectionIssues && game->ConnectionIssues->ActiveSelf();
    const double now = runtime::Time::RealtimeSinceStartup();
    if (shown && !_warning) {
        ++Warnings;
        _warningSince = now;
    }
    if (shown || _warning) LongestWarning = std::max(LongestWarning, now - _warningSince);
    _warning = shown;
}

void NetPlayProbe::WatchHips(std::deque<Sample>& samples, const runtime::Ref<Wrestler>& fighter,
                             runtime::Ref<Wrestler>& watched) {
    if (!fighter) return;
    if (fighter.Get() != watched.Get()) samples.clear();  // a new round's fighter starts elsewhere
    watched = fighter;
    samples.push_back({runtime::Time::RealtimeSinceStartup(), fighter->Locomotion->Hips->GetTransform().Position()});
    if (samples.size() < 2 * SpeedWindow + 1) return;
    // The frame in the middle of the window: its step against the mean speed along the path
    // across the window (a path, not a chord: a body that turns back moves all the same).
    const Sample& before = samples[SpeedWindow - 1];
    const Sample& judged = samples[SpeedWindow];
    const float span = float(samples.back().Time - samples.front().Time);
    const float frame = float(judged.Time - before.Time);
    if (span > 0 && frame > 0) {
        const float jump = glm::distance(judged.Hips, before.Hips);
        float path = 0;
        for (std::size_t i = 1; i < samples.size(); ++i) path += glm::distance(samples[i].Hips, samples[i - 1].Hips);
        const float speed = std::max(path / span, StillSpeed);
        LargestJump = std::max(LargestJump, jump);
        LargestJumpRatio = std::max(LargestJumpRatio, jump / (speed * frame));
    }
    samples.pop_front();
}

runtime::Json NetPlayProbe::Report() const {
    return {{"connection_warnings", Warnings},
            {"longest_warning_s", LongestWarning},
            {"largest_hips_jump_m", LargestJump},
            {"hips_jump_ratio", LargestJumpRatio}};
}

}  // namespace Scenes
