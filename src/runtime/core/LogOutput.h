#pragma once
// Where the log goes: standard error, and a rotating file that outlives the run.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace runtime {

/// The level names StartLogging accepts, most verbose first.
inline constexpr std::array<std::string_view, 7> LogLevels = {"trace", "debug", "info", "warn", "error", "critical", "off"};

/// Logs to standard error and, unless `file` is empty, to `file` (its folder created), which
/// rotates at 1 MiB keeping three older files. The level is `level` when given, else what
/// SPDLOG_LEVEL says (as spdlog reads it), else info. A file that cannot be opened is reported
/// and left out.
void StartLogging(const std::optional<std::string>& level, const std::filesystem::path& file);

}  // namespace runtime
