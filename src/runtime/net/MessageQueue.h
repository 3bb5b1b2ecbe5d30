#pragma once
// Messages between the host's server and its own client, delivered at the next poll rather
// than from inside the send, so a handler that sends never re-enters the dispatcher. Buffers
// are recycled.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace runtime::net {

class MessageQueue {
public:
    void Push(std::span<const std::uint8_t> bytes);
    /// Hands every message queued before the call to `receive`, oldest first; messages pushed
    /// meanwhile wait for the next drain.
    void Drain(const std::function<void(std::span<const std::uint8_t>)>& receive);
    void Clear();
    bool Empty() const { return _queued.empty(); }

private:
    std::vector<std::vector<std::uint8_t>> _queued;
    std::vector<std::vector<std::uint8_t>> _draining;
    std::vector<std::vector<std::uint8_t>> _spare;
};

/// The host's in-process connection between its server and its own client.
struct LocalLink {
    MessageQueue ToServer;
    MessageQueue ToClient;
};

}  // namespace runtime::net
