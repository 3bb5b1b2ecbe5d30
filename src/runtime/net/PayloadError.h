#pragma once
// Thrown by the payload reader and writer for anything that is not a well-formed message: a
// truncated value, a length larger than the bytes left, trailing bytes, an over-long string.
// The network layer catches it, drops the message and counts it against the sender.
#include <stdexcept>

namespace runtime::net {

class PayloadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace runtime::net
