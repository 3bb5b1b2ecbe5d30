/*
 * Passes tagged lines to spdlog's default logger and captures call stacks, which Exception appends
 * to the message it logs.
 */
#include "runtime/core/Log.h"

#include <execinfo.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <memory>

namespace runtime::Log {

void Write(Level level, std::string_view tag, std::string_view message) {
    switch (level) {
        case Level::Info: spdlog::info("[{}] {}", tag, message); return;
        case Level::Warn: spdlog::warn("[{}] {}", tag, message); return;
        case Level::Error: spdlog::error("[{}] {}", tag, message); return;
    }
}

std::string StackTrace() {
    void* frames[64];
    const int count = backtrace(frames, 64);
    // backtrace_symbols returns a single malloc'd block that holds the strings too, so one free
    // releases everything. It returns null on failure, and the trace is then empty.
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
    std::string trace;
    for (int i = 1; i < count && symbols; ++i) {  // skip this function's own frame
        trace += symbols.get()[i];
        if (i + 1 < count) trace += '\n';
    }
    return trace;
}

void Exception(std::string_view tag, const std::exception& e) {
    Error(tag, "{0}\n{1}", e.what(), StackTrace());
}

}  // namespace runtime::Log
