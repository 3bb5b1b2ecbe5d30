#include "runtime/device/FrameTimeline.h"

#include <cmath>

namespace runtime::device {

FrameTimeline::FrameTimeline(int framesPerSecond) : _framesPerSecond(framesPerSecond) {}

void FrameTimeline::Reset() {
    _started = false;
    _origin = 0;
    _nextSlot = 0;
}

std::optional<long> FrameTimeline::Place(double timestamp) {
    if (!std::isfinite(timestamp)) return std::nullopt;
    if (!_started) {
        _started = true;
        _origin = timestamp;
    }
    long slot = static_cast<long>(std::floor((timestamp - _origin) * _framesPerSecond + Tolerance));
    if (slot < _nextSlot) return std::nullopt;
    // A long stall (a debugger break, a suspended laptop) must not turn into minutes of a still
    // image: carry on from the next slot instead.
    if (slot - _nextSlot > std::lround(MaxGap * _framesPerSecond)) {
        _origin = timestamp - static_cast<double>(_nextSlot) / _framesPerSecond;
        slot = _nextSlot;
    }
    _nextSlot = slot + 1;
    return slot;
}

}  // namespace runtime::device
