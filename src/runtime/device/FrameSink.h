#pragma once
// Where the renderer hands finished frames when someone wants them (the screen recorder).
#include <cstdint>

namespace runtime::device {

class FrameSink {
public:
    virtual ~FrameSink() = default;
    /// True while frames are wanted; read pixels back only then.
    virtual bool WantsFrames() const = 0;
    /// True when no frame may be lost (an offline render): the read-back then waits for the
    /// GPU rather than drop one, and the sink may make the caller wait.
    virtual bool WantsEveryFrame() const { return false; }
    /// One frame: `width` x `height` RGBA pixels, rows top to bottom, 4 bytes per pixel, no row
    /// padding; `timestamp` in seconds of real time. The pixels are copied before the call returns.
    virtual void SubmitFrame(const std::uint8_t* rgba, int width, int height, double timestamp) = 0;
};

}  // namespace runtime::device
