#pragma once
// Reads finished frames of the window back for a FrameSink without stalling the frame: each
// frame's read goes into a pixel-buffer object and is handed over a frame or more later, once
// its fence has passed. A sink that wants every frame makes it wait for the GPU instead of
// dropping a read. Needs the window's GL context to be current.
#include <cstdint>
#include <memory>
#include <vector>

namespace runtime::device {
class FrameSink;
}

namespace runtime::render {

class FrameReadback {
public:
    /// Keeps up to `buffers` reads in flight; a read still unfinished when its buffer is needed
    /// again is dropped, or waited for when the sink wants every frame.
    explicit FrameReadback(int buffers = 3);
    ~FrameReadback();
    FrameReadback(const FrameReadback&) = delete;
    FrameReadback& operator=(const FrameReadback&) = delete;

    /// Hands every finished read to `sink` (rows top to bottom), then starts reading the bound
    /// draw framebuffer's `width` x `height` px shown at `timestamp` s of real time.
    void Capture(device::FrameSink& sink, int width, int height, double timestamp);
    /// Hands every read still in flight to `sink`, waiting for the GPU.
    void Flush(device::FrameSink& sink);
    /// Forgets the reads in flight.
    void Discard();
    /// Reads dropped because no buffer was free.
    long Dropped() const { return _dropped; }

private:
    struct Slot;
    /// Hands the oldest read over once finished (waiting for it when `wait`); false when not.
    bool DeliverOldest(device::FrameSink& sink, bool wait);
    std::vector<Slot> _slots;
    std::vector<int> _order;  ///< slots in flight, oldest first
    std::vector<std::uint8_t> _rows;
    long _dropped = 0;
};

}  // namespace runtime::render
