#pragma once
// Watches a network match for the headless harness, as a player of it would see it: how often
// and how long the connection warning showed (on the host: how often the match froze), and the
// largest jump any fighter's hips made from one frame to the next while a round was fought,
// against the speed they moved at around that frame. It lives across rounds.
#include "runtime/core/Component.h"
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"
#include "runtime/storage/Json.h"

#include <array>
#include <deque>

namespace Assets::Scripts {
class Wrestler;
}

namespace Scenes {

class NetPlayProbe : public runtime::Component {
public:
    int Warnings = 0;             ///< times the connection warning came up
    double LongestWarning = 0;    ///< s of real time
    float LargestJump = 0;        ///< m, of a fighter's hips in one frame
    float LargestJumpRatio = 0;   ///< the largest jump over the distance its speed would cover in the frame

    /// The fields above as JSON.
    runtime::Json Report() const;

protected:
    void LateUpdate() override;

private:
    struct Sample {
        double Time;  ///< s of real time
        runtime::Vector3 Hips;
    };
    void WatchWarning();
    void WatchHips(std::deque<Sample>& samples, const runtime::Ref<Assets::Scripts::Wrestler>& fighter,
                   runtime::Ref<Assets::Scripts::Wrestler>& watched);

    bool _warning = false;
    double _warningSince = 0;
    std::array<std::deque<Sample>, 2> _samples;
    std::array<runtime::Ref<Assets::Scripts::Wrestler>, 2> _watched;
};

}  // namespace Scenes
