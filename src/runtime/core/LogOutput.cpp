/*
 * Builds the logger that Log writes through and installs it as spdlog's default.
 */
#include "runtime/core/LogOutput.h"

#include "runtime/core/Log.h"

#include <spdlog/cfg/env.h>
#include <spdlog/spdlog.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <memory>
#include <vector>

namespace runtime {

void StartLogging(const std::optional<std::string>& level, const std::filesystem::path& file) {
    constexpr std::size_t FileBytes = 1 << 20;
    constexpr std::size_t OlderFiles = 3;
    // Standard error, since standard output carries the reports of headless runs.
    std::vector<spdlog::sink_ptr> sinks{std::make_shared<spdlog::sinks::stderr_color_sink_mt>()};
    // Held back until the new logger is installed, so that the warning goes out through it.
    std::string fileProblem;
    if (!file.empty()) {
        try {
            sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(), FileBytes, OlderFiles));
        } catch (const spdlog::spdlog_ex& e) {
            fileProblem = e.what();
        }
    }
    auto logger = std::make_shared<spdlog::logger>("ringside", sinks.begin(), sinks.end());
    logger->flush_on(spdlog::level::info);  // the file must hold what happened before a crash
    spdlog::set_default_logger(std::move(logger));
    // Both level calls act on registered loggers, so they follow the installation. The explicit
    // level comes second in order to override the environment.
    spdlog::cfg::load_env_levels();
    // from_str maps an unknown name to off, which would silence the log, so the caller must pass
    // one of LogLevels.
    if (level) spdlog::set_level(spdlog::level::from_str(*level));
    if (!fileProblem.empty()) Log::Warn("log", "cannot write the log file {} ({}); logging to standard error only", file.string(), fileProblem);
}

}  // namespace runtime
