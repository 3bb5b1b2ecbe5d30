#pragma once
// Running code whose exception must not escape: it is logged, with where it was caught, and the
// caller carries on. Light enough for the event header that every component sees.
#include <exception>
#include <string_view>

namespace runtime::Log {

/// Logs a caught exception as "{0}\n{1}": its message, then the stack where it was caught.
void Exception(std::string_view tag, const std::exception& e);

/// Runs `action`; an exception it throws is logged with Exception() and swallowed.
/// Returns false when it threw.
template <class F> bool Guarded(std::string_view tag, F&& action) {
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        Exception(tag, e);
        return false;
    }
}

}  // namespace runtime::Log
