#pragma once
// Tagged logging: every line names the module it comes from ("[physics] joint broke ...").
// Only the formatting is in this header; the logger behind it stays in Log.cpp.
#include "runtime/core/Guarded.h"

#include <fmt/core.h>

#include <string>
#include <string_view>

namespace runtime::Log {

enum class Level { Info, Warn, Error };

/// Writes "[tag] message" at `level`.
void Write(Level level, std::string_view tag, std::string_view message);

template <class... A> void Info(std::string_view tag, fmt::format_string<A...> f, A&&... a) {
    Write(Level::Info, tag, fmt::format(f, std::forward<A>(a)...));
}
template <class... A> void Warn(std::string_view tag, fmt::format_string<A...> f, A&&... a) {
    Write(Level::Warn, tag, fmt::format(f, std::forward<A>(a)...));
}
template <class... A> void Error(std::string_view tag, fmt::format_string<A...> f, A&&... a) {
    Write(Level::Error, tag, fmt::format(f, std::forward<A>(a)...));
}

/// The call stack at the point of the call, one frame per line.
std::string StackTrace();

}  // namespace runtime::Log
