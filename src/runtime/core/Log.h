#pragma once
// Tagged logging: every line names the module it comes from ("[physics] joint broke ...").
#include <spdlog/spdlog.h>

#include <string>
#include <string_view>

namespace runtime::Log {

template <class... A> void Info(std::string_view tag, fmt::format_string<A...> f, A&&... a) {
    spdlog::info("[{}] {}", tag, fmt::format(f, std::forward<A>(a)...));
}
template <class... A> void Warn(std::string_view tag, fmt::format_string<A...> f, A&&... a) {
    spdlog::warn("[{}] {}", tag, fmt::format(f, std::forward<A>(a)...));
}
template <class... A> void Error(std::string_view tag, fmt::format_string<A...> f, A&&... a) {
    spdlog::error("[{}] {}", tag, fmt::format(f, std::forward<A>(a)...));
}

/// The call stack at the point of the call, one frame per line.
std::string StackTrace();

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
