/*
 * Circulates buffers between three lists: Push fills a spare one and queues it, while Drain and
 * Clear hand used ones back with their capacity.
 */
#include "runtime/net/MessageQueue.h"

namespace runtime::net {

void MessageQueue::Push(std::span<const std::uint8_t> bytes) {
    if (_spare.empty()) _spare.emplace_back();
    std::vector<std::uint8_t> buffer = std::move(_spare.back());
    _spare.pop_back();
    buffer.assign(bytes.begin(), bytes.end());
    _queued.push_back(std::move(buffer));
}

void MessageQueue::Drain(const std::function<void(std::span<const std::uint8_t>)>& receive) {
    // Swapping first means a Push from inside `receive` cannot invalidate the loop over _draining.
    _draining.swap(_queued);
    for (auto& buffer : _draining) receive(buffer);
    for (auto& buffer : _draining) _spare.push_back(std::move(buffer));
    _draining.clear();
}

void MessageQueue::Clear() {
    for (auto& buffer : _queued) _spare.push_back(std::move(buffer));
    _queued.clear();
}

}  // namespace runtime::net
