#pragma once
// Places frames that arrive at any rate onto a fixed-rate timeline. A frame fills the output
// slot it falls in, so each slot shows the first frame drawn at or after its moment and nothing
// is seen before the sound of its moment; a frame whose slot is already filled is dropped, and
// slots that no frame fills are left for the encoder to fill with the previous image.
#include <optional>

namespace runtime::device {

class FrameTimeline {
public:
    explicit FrameTimeline(int framesPerSecond);

    /// The output slot (frame index) for a frame shown from `timestamp` s, or none to drop it.
    /// The first frame after Reset() is slot 0; a gap longer than MaxGap is closed up.
    std::optional<long> Place(double timestamp);
    void Reset();
    /// The timestamp slot 0 stands for (moved on when a stall is closed up), s; none before the
    /// first frame. Sound is placed against it, so that it keeps to the picture.
    std::optional<double> Origin() const { return _started ? std::optional<double>(_origin) : std::nullopt; }

    static constexpr double MaxGap = 5.0;  ///< s
    /// A frame this little before a slot's moment (in slots) is on it: frame times are sums of
    /// rounded steps.
    static constexpr double Tolerance = 1e-3;

private:
    int _framesPerSecond;
    bool _started = false;
    double _origin = 0;  ///< s: timestamp of slot 0
    long _nextSlot = 0;
};

}  // namespace runtime::device
