#pragma once
// What one side knows about the peer at the other end of a connection: how many malformed
// messages it has sent, and which drop reasons have already been logged for it.
#include "runtime/net/MessageDropped.h"
#include "runtime/net/PayloadReader.h"

#include <functional>
#include <span>
#include <string>

namespace runtime::net {

class PeerRecord {
public:
    explicit PeerRecord(std::string name) : _name(std::move(name)) {}

    /// Runs `dispatch` on the message, catching what it throws: a PayloadError counts as
    /// malformed, a MessageDropped is logged the first time its reason occurs, anything else is
    /// logged as a handler failure. Returns false once the peer has sent `malformedLimit`
    /// malformed messages and should be disconnected.
    bool Receive(std::span<const std::uint8_t> bytes, int malformedLimit,
                 const std::function<void(PayloadReader&)>& dispatch);

    const std::string& Name() const { return _name; }
    /// Being disconnected: its further messages are ignored.
    bool Closing() const { return _closing; }
    void MarkClosing() { _closing = true; }

private:
    std::string _name;
    int _malformed = 0;
    std::uint32_t _loggedReasons = 0;
    bool _closing = false;
};

}  // namespace runtime::net
