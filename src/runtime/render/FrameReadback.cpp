/*
 * Copies frames into a set of pixel buffers and hands them to the sink later, in capture order.
 * Capture first delivers what has finished, then queues a new read with a fence; DeliverOldest
 * maps a buffer once its fence has signalled. A slot is in flight while its fence is set and its
 * index is in _order, so code that changes one must change the other.
 */
#include "runtime/render/FrameReadback.h"

#include "runtime/device/FrameSink.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

namespace runtime::render {

struct FrameReadback::Slot {
    GLuint buffer = 0;
    GLsync fence = nullptr;
    std::size_t capacity = 0;  ///< bytes
    int width = 0, height = 0; ///< px
    double timestamp = 0;      ///< s
};

// Zero or negative counts still give one slot, so Capture has a buffer to use.
FrameReadback::FrameReadback(int buffers) : _slots(static_cast<std::size_t>(std::max(buffers, 1))) {
    for (Slot& slot : _slots) glGenBuffers(1, &slot.buffer);
}

FrameReadback::~FrameReadback() {
    Discard();
    for (Slot& slot : _slots) glDeleteBuffers(1, &slot.buffer);
}

// Buffers and their storage stay for later captures, and these reads do not count as dropped.
void FrameReadback::Discard() {
    for (int index : _order) {
        glDeleteSync(_slots[index].fence);
        _slots[index].fence = nullptr;
    }
    _order.clear();
}

bool FrameReadback::DeliverOldest(device::FrameSink& sink, bool wait) {
    if (_order.empty()) return false;
    Slot& slot = _slots[_order.front()];
    constexpr GLuint64 second = 1'000'000'000;  // ns
    // Without `wait` the timeout is 0, a mere poll. With it, the first call also flushes, so that
    // the fence reaches the GPU, and the loop repeats one-second waits until it signals.
    GLenum state = glClientWaitSync(slot.fence, wait ? GL_SYNC_FLUSH_COMMANDS_BIT : 0, wait ? second : 0);
    while (wait && state == GL_TIMEOUT_EXPIRED) state = glClientWaitSync(slot.fence, 0, second);
    if (state != GL_ALREADY_SIGNALED && state != GL_CONDITION_SATISFIED) return false;
    // The slot is released before mapping, so a failed map loses that frame but the queue still
    // advances.
    glDeleteSync(slot.fence);
    slot.fence = nullptr;
    _order.erase(_order.begin());

    const std::size_t row = static_cast<std::size_t>(slot.width) * 4;
    const std::size_t bytes = row * slot.height;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
    const auto* mapped = static_cast<const std::uint8_t*>(glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, GLsizeiptr(bytes), GL_MAP_READ_BIT));
    if (mapped) {
        // GL rows run bottom to top; the sink wants them top to bottom.
        _rows.resize(bytes);
        for (int y = 0; y < slot.height; ++y)
            std::memcpy(&_rows[row * y], mapped + row * (slot.height - 1 - y), row);
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    // The pointer leads into _rows, which the next delivery overwrites.
    if (mapped) sink.SubmitFrame(_rows.data(), slot.width, slot.height, slot.timestamp);
    return true;
}

void FrameReadback::Flush(device::FrameSink& sink) {
    while (DeliverOldest(sink, true)) {
    }
}

void FrameReadback::Capture(device::FrameSink& sink, int width, int height, double timestamp) {
    while (DeliverOldest(sink, false)) {
    }
    if (width <= 0 || height <= 0) return;
    if (_order.size() == _slots.size() && sink.WantsEveryFrame()) DeliverOldest(sink, true);
    if (_order.size() == _slots.size()) {
        ++_dropped;
        glDeleteSync(_slots[_order.front()].fence);
        _slots[_order.front()].fence = nullptr;
        _order.erase(_order.begin());
    }
    // The queue is now shorter than the slot list, so a slot without a fence exists and the search
    // ends.
    int index = 0;
    while (_slots[index].fence) ++index;
    Slot& slot = _slots[index];
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
    if (slot.capacity != bytes) {
        glBufferData(GL_PIXEL_PACK_BUFFER, GLsizeiptr(bytes), nullptr, GL_STREAM_READ);
        slot.capacity = bytes;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // With a pack buffer bound, the null pointer means offset 0 in that buffer.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    slot.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    slot.width = width;
    slot.height = height;
    slot.timestamp = timestamp;
    _order.push_back(index);
}

}  // namespace runtime::render
