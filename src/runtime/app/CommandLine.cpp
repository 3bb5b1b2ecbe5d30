#include "runtime/app/CommandLine.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace runtime {

CommandLine& CommandLine::Flag(std::string name, std::string help) {
    _order.push_back(name);
    _declared[std::move(name)] = {"", std::move(help)};
    return *this;
}

CommandLine& CommandLine::Option(std::string name, std::string placeholder, std::string help) {
    _order.push_back(name);
    _declared[std::move(name)] = {std::move(placeholder), std::move(help)};
    return *this;
}

void CommandLine::Parse(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0) throw CommandLineError(fmt::format("unexpected argument '{}'", arg));
        std::string name = arg.substr(2);
        std::optional<std::string> inlineValue;
        if (const auto eq = name.find('='); eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        const auto it = _declared.find(name);
        if (it == _declared.end()) throw CommandLineError(fmt::format("unknown option '--{}'", name));
        if (it->second.placeholder.empty()) {
            if (inlineValue) throw CommandLineError(fmt::format("option '--{}' takes no value", name));
            _given[name] = "";
        } else if (inlineValue) {
            _given[name] = *inlineValue;
        } else {
            if (i + 1 >= argc) throw CommandLineError(fmt::format("option '--{}' needs a value ({})", name, it->second.placeholder));
            _given[name] = argv[++i];
        }
    }
}

std::optional<std::string> CommandLine::Value(const std::string& name) const {
    const auto it = _given.find(name);
    if (it == _given.end()) return std::nullopt;
    return it->second;
}

long CommandLine::Integer(const std::string& name, long fallback, long min, long max) const {
    const auto text = Value(name);
    if (!text) return fallback;
    long value = 0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (ec != std::errc() || end != text->data() + text->size() || text->empty())
        throw CommandLineError(fmt::format("option '--{}' needs a whole number, not '{}'", name, *text));
    if (value < min || value > max)
        throw CommandLineError(fmt::format("option '--{}' must be between {} and {}, not {}", name, min, max, value));
    return value;
}

double CommandLine::Number(const std::string& name, double fallback, double min, double max) const {
    const auto text = Value(name);
    if (!text) return fallback;
    double value = 0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (ec != std::errc() || end != text->data() + text->size() || text->empty() || !std::isfinite(value))
        throw CommandLineError(fmt::format("option '--{}' needs a number, not '{}'", name, *text));
    if (value < min || value > max)
        throw CommandLineError(fmt::format("option '--{}' must be between {} and {}, not {}", name, min, max, value));
    return value;
}

std::string CommandLine::Help(const std::string& program) const {
    std::string text = fmt::format("usage: {} [options]\n\noptions:\n", program);
    for (const std::string& name : _order) {
        const Declared& d = _declared.at(name);
        const std::string left = d.placeholder.empty() ? "--" + name : fmt::format("--{} {}", name, d.placeholder);
        text += fmt::format("  {:<24} {}\n", left, d.help);
    }
    return text;
}

}  // namespace runtime
