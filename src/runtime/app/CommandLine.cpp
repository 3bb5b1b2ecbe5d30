/*
 * Turns the command line into a map from option name to text, in three steps: declare the options,
 * parse, then read the values. Parse resolves aliases to long names, refuses undeclared names and
 * runs an option's check before storing its text. Integer and Number convert that stored text anew
 * on each call. They share their conversion with the range checks, so both accept the same
 * spellings and word the error alike.
 */
#include "runtime/app/CommandLine.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace runtime {

namespace {

template <class T> std::optional<T> Parsed(const std::string& text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be consumed: "12x" stops at the x and is refused, as are a leading
    // space, a plus sign and a value too large for T.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    // from_chars accepts "inf" and "nan" for floating-point types, and a NaN would pass both
    // comparisons in Between.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

template <class T> T ParsedOrThrow(const std::string& name, const std::string& text, const char* kind) {
    const std::optional<T> value = Parsed<T>(text);
    if (!value) throw CommandLineError(fmt::format("option '--{}' needs {}, not '{}'", name, kind, text));
    return *value;
}

template <class T> CommandLine::Check Between(T min, T max, const char* kind) {
    // Captures by copy, since the check is stored and runs long after this call. Both bounds are
    // allowed: with 1 to 8, "8" passes, "9" fails the range test and "8.5" already fails as a
    // whole number.
    return [=](const std::string& name, const std::string& text) {
        const T value = ParsedOrThrow<T>(name, text, kind);
        if (value < min || value > max)
            throw CommandLineError(fmt::format("option '--{}' must be between {} and {}, not {}", name, min, max, text));
    };
}

}  // namespace

CommandLine& CommandLine::Flag(std::string name, std::string help) { return Option(std::move(name), "", std::move(help)); }

CommandLine& CommandLine::Option(std::string name, std::string placeholder, std::string help, Check check) {
    // Copied before the name is moved into the map below. The map sorts by name, so this list is
    // what lets Help print options in declaration order.
    _order.push_back(name);
    _declared[std::move(name)] = {std::move(placeholder), std::move(help), std::move(check)};
    return *this;
}

CommandLine& CommandLine::Alias(char letter, std::string name) {
    // at() throws std::out_of_range for an undeclared name, so declare the option before its
    // alias.
    _declared.at(name).alias = letter;
    _aliases[letter] = std::move(name);
    return *this;
}

void CommandLine::Parse(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string name;
        std::optional<std::string> inlineValue;
        // Matches exactly a dash and one known letter; "-n5" or "-n=5" ends as an unknown option.
        if (arg.size() == 2 && arg[0] == '-' && _aliases.contains(arg[1])) {
            name = _aliases.at(arg[1]);
        } else if (arg.rfind("--", 0) == 0) {
            name = arg.substr(2);
            // Splits at the first '=' only: "--out=a=b" gives the value "a=b". "--out=" gives an
            // empty value, which still counts as given and does not take the next argument.
            if (const auto eq = name.find('='); eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name.resize(eq);
            }
        } else {
            throw CommandLineError(arg.rfind('-', 0) == 0 ? fmt::format("unknown option '{}'", arg)
                                                          : fmt::format("unexpected argument '{}'", arg));
        }
        const auto it = _declared.find(name);
        if (it == _declared.end()) throw CommandLineError(fmt::format("unknown option '--{}'", name));
        const Declared& declared = it->second;
        if (declared.placeholder.empty()) {
            if (inlineValue) throw CommandLineError(fmt::format("option '--{}' takes no value", name));
            _given[name] = "";
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= argc) throw CommandLineError(fmt::format("option '--{}' needs a value ({})", name, declared.placeholder));
            // Takes the next argument whatever it looks like, so "--offset -5" yields "-5";
            // advancing i keeps it from being read as an option.
            inlineValue = argv[++i];
        }
        if (declared.check) declared.check(name, *inlineValue);
        // Stored only after the check has passed; when an option is repeated, the last value wins.
        _given[name] = *inlineValue;
    }
}

std::optional<std::string> CommandLine::Value(const std::string& name) const {
    const auto it = _given.find(name);
    if (it == _given.end()) return std::nullopt;
    return it->second;
}

long CommandLine::Integer(const std::string& name, long fallback) const {
    const auto text = Value(name);
    // The fallback is returned as it is, without passing the option's check.
    return text ? ParsedOrThrow<long>(name, *text, "a whole number") : fallback;
}

double CommandLine::Number(const std::string& name, double fallback) const {
    const auto text = Value(name);
    return text ? ParsedOrThrow<double>(name, *text, "a number") : fallback;
}

CommandLine::Check CommandLine::WholeNumber(long min, long max) { return Between<long>(min, max, "a whole number"); }

CommandLine::Check CommandLine::RealNumber(double min, double max) { return Between<double>(min, max, "a number"); }

CommandLine::Check CommandLine::OneOf(std::vector<std::string> allowed) {
    return [allowed = std::move(allowed)](const std::string& name, const std::string& text) {
        if (std::ranges::find(allowed, text) != allowed.end()) return;
        std::string list;
        for (const std::string& a : allowed) list += (list.empty() ? "" : ", ") + a;
        throw CommandLineError(fmt::format("option '--{}' must be one of {}; not '{}'", name, list, text));
    };
}

std::string CommandLine::Help(const std::string& program) const {
    std::string text = fmt::format("usage: {} [options]\n\noptions:\n", program);
    for (const std::string& name : _order) {
        const Declared& d = _declared.at(name);
        std::string left = d.alias ? fmt::format("-{}, --{}", d.alias, name) : "--" + name;
        if (!d.placeholder.empty()) left += " " + d.placeholder;
        // Pads the left column to 24 characters so the help texts line up; a longer entry pushes
        // its own help text to the right.
        text += fmt::format("  {:<24} {}\n", left, d.help);
    }
    return text;
}

}  // namespace runtime
