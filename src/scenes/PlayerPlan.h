#pragma once
// What a scripted player does in a tuning run, and its text form (the --player option).
#include <string>

namespace Scenes {

struct PlayerPlan {
    enum class Walk { None, Forward, Back };
    Walk Walking = Walk::None;  ///< the walk key held from the start
    float StopAt = 0;        ///< m between the chests inside which a forward walk lets go (0: never)
    bool HoldAttack = false; ///< the attack key held from the start
    float TapEvery = 0;      ///< s between attack taps, the first one interval in (0: no taps)
    float TapAt = -1;        ///< s: a single tap then (below 0: none)
    /// Hit and run: walk in, tap once the chests are within StopAt (1.6 m unless given), then
    /// hold back this long, s, and come again (0: no running).
    float RunFor = 0;

    /// Comma-separated steps: "idle" (nothing), "forward" or "back" (hold that walk key),
    /// "stop=M", "attack" (hold the attack key), "tap=S", "once=S", "run=S". Throws
    /// std::invalid_argument naming the step it cannot read.
    static PlayerPlan Parse(const std::string& text);
};

}  // namespace Scenes
