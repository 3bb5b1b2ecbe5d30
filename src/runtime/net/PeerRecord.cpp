/*
 * Runs the handler for one message and turns what it throws into log lines and a
 * keep-or-disconnect answer; only malformed messages count toward disconnecting.
 */
#include "runtime/net/PeerRecord.h"

#include "runtime/core/Log.h"
#include "runtime/net/PayloadError.h"

namespace runtime::net {

bool PeerRecord::Receive(std::span<const std::uint8_t> bytes, int malformedLimit,
                         const std::function<void(PayloadReader&)>& dispatch) {
    try {
        PayloadReader reader(bytes);
        dispatch(reader);
    } catch (const PayloadError& e) {
        ++_malformed;
        Log::Warn("net", "malformed message {} of {} from {} dropped: {}", _malformed, malformedLimit, _name, e.what());
        // With a limit of 3, the first two malformed messages return true and the third false.
        return _malformed < malformedLimit;
    } catch (const MessageDropped& e) {
        // One bit per reason, so each reason is logged once for this peer.
        const std::uint32_t bit = 1u << static_cast<unsigned>(e.Reason);
        if ((_loggedReasons & bit) == 0)
            Log::Error("net", "{}: {}; dropped (further ones from it silently)", _name, e.what());
        _loggedReasons |= bit;
    } catch (const std::exception& e) {
        Log::Exception("net", e);
    }
    return true;
}

}  // namespace runtime::net
