#pragma once
// Thrown while dispatching a well-formed message that this side refuses to act on (a command
// for an object the sender does not own, a call arriving on the wrong side, an unknown object).
// The message is dropped and the reason logged once per connection; it does not count as
// malformed.
#include <cstdint>
#include <stdexcept>

namespace runtime::net {

enum class DropReason : std::uint8_t { NotOwner, WrongSide, UnknownObject };

class MessageDropped : public std::runtime_error {
public:
    MessageDropped(DropReason reason, const std::string& what) : std::runtime_error(what), Reason(reason) {}
    DropReason Reason;
};

}  // namespace runtime::net
