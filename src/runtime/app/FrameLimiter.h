#pragma once
// Holds frames to a target rate by sleeping out what is left of each frame's time slot. It
// keeps a running deadline, so short oversleeps are paid back on the next frame.
#include <chrono>

namespace runtime {

class FrameLimiter {
public:
    using Clock = std::chrono::steady_clock;

    /// Sleeps until the current frame's slot at `targetFps` ends; a target ≤ 0 waits for nothing.
    void Wait(int targetFps);

private:
    Clock::time_point _deadline{};
};

}  // namespace runtime
