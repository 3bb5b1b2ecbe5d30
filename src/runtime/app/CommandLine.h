#pragma once
// Command-line options: flags and valued options declared up front, each value checked as it
// is parsed, so a run of any kind refuses the same bad input before it starts; anything else is
// an error with a message that names it.
#include <functional>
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
    /// Refuses a value of option `name` by throwing CommandLineError with the whole message.
    using Check = std::function<void(const std::string& name, const std::string& value)>;

    /// Declares `--name` (a flag) or `--name VALUE` (with a value placeholder for the help).
    CommandLine& Flag(std::string name, std::string help);
    CommandLine& Option(std::string name, std::string placeholder, std::string help, Check check = {});
    /// `-letter` stands for `--name`.
    CommandLine& Alias(char letter, std::string name);

    /// Parses argv[1..]; throws CommandLineError for unknown options, missing values and values
    /// their option's check refuses.
    void Parse(int argc, const char* const* argv);

    bool Has(const std::string& name) const { return _given.contains(name); }
    std::optional<std::string> Value(const std::string& name) const;
    /// The value as a number, or `fallback` when the option is not given; throws
    /// CommandLineError when it is not a number (declare the option with a check to refuse it
    /// at Parse).
    long Integer(const std::string& name, long fallback) const;
    double Number(const std::string& name, double fallback) const;
    std::string Help(const std::string& program) const;

    // Checks for Option.
    static Check WholeNumber(long min, long max);
    static Check RealNumber(double min, double max);
    static Check OneOf(std::vector<std::string> allowed);

private:
    struct Declared {
        std::string placeholder;  // empty for a flag
        std::string help;
        Check check;
        char alias = 0;
    };
    std::vector<std::string> _order;
    std::map<std::string, Declared> _declared;
    std::map<char, std::string> _aliases;
    std::map<std::string, std::string> _given;
};

}  // namespace runtime
