#pragma once
// Places frames that arrive at any rate onto a fixed-rate timeline. A frame fills the output
// slot nearest its timestamp; a frame whose slot is already filled is dropped, and slots that no
// frame fills are left for the encoder to fill with the previous image.
#include <optional>

namespace runtime::device {

class FrameTimeline {
public:
    explicit FrameTimeline(int framesPerSecond);

    /// The output slot (frame index) for a frame shown from `timestamp` s, or none to drop it.
    /// The first frame after Reset() is slot 0; a gap longer than MaxGap is closed up.
    std::optional<long> Place(double timestamp);
    void Reset();

    static constexpr double MaxGap = 5.0;  ///< s

private:
    int _framesPerSecond;
    bool _started = false;
    double _origin = 0;  ///< s: timestamp of slot 0
    long _nextSlot = 0;
};

}  // namespace runtime::device
