#include "runtime/app/FrameLimiter.h"

#include <thread>

namespace runtime {

void FrameLimiter::Wait(int targetFps) {
    const Clock::time_point now = Clock::now();
    if (targetFps <= 0) {
        _deadline = now;
        return;
    }
    const auto slot = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFps));
    // A frame that ran long (or a first frame) starts a fresh schedule instead of racing to catch up.
    if (_deadline + slot < now) _deadline = now;
    else _deadline += slot;
    std::this_thread::sleep_until(_deadline);
}

}  // namespace runtime
