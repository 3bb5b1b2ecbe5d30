#pragma once
// Command-line options: flags and valued options declared up front; anything else is an error
// with a message that names it.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace runtime {

class CommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CommandLine {
public:
    /// Declares `--name` (a flag) or `--name VALUE` (with a value placeholder for the help).
    CommandLine& Flag(std::string name, std::string help);
    CommandLine& Option(std::string name, std::string placeholder, std::string help);

    /// Parses argv[1..]; throws CommandLineError for unknown options or missing values.
    void Parse(int argc, const char* const* argv);

    bool Has(const std::string& name) const { return _given.contains(name); }
    std::optional<std::string> Value(const std::string& name) const;
    /// The value as a number; throws CommandLineError when it is not one, or is out of range.
    long Integer(const std::string& name, long fallback, long min, long max) const;
    double Number(const std::string& name, double fallback, double min, double max) const;
    std::string Help(const std::string& program) const;

private:
    struct Declared {
        std::string placeholder;  // empty for a flag
        std::string help;
    };
    std::vector<std::string> _order;
    std::map<std::string, Declared> _declared;
    std::map<std::string, std::string> _given;
};

}  // namespace runtime
