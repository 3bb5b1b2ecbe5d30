/*
 * Checks that a command line is read into flags and typed values, and that bad input is refused
 * during parsing. Each case declares a fresh set of options and then parses an argument list
 * against it.
 */
#include "runtime/app/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

using runtime::CommandLine;
using runtime::CommandLineError;

namespace {

CommandLine Declared() {
    CommandLine cli;
    cli.Flag("headless", "no window")
        .Flag("help", "usage")
        .Alias('h', "help")
        .Option("frames", "N", "frame count", CommandLine::WholeNumber(0, 1000))
        .Option("dt", "S", "frame time", CommandLine::RealNumber(0, 1))
        .Option("samples", "N", "multisampling", CommandLine::OneOf({"0", "2", "4", "8"}));
    return cli;
}

// Puts a program name in front, as main would receive it in argv[0]. The vector is taken by value,
// so the caller's list still begins with its first real argument.
void Parse(CommandLine& cli, std::vector<const char*> args) {
    args.insert(args.begin(), "ringside");
    cli.Parse(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, ReadsFlagsAliasesAndValuesInBothForms) {
    CommandLine cli = Declared();
    Parse(cli, {"--headless", "--frames", "100", "--dt=0.02", "-h", "--samples", "8"});
    EXPECT_TRUE(cli.Has("headless"));
    EXPECT_TRUE(cli.Has("help"));
    EXPECT_EQ(cli.Integer("frames", 0), 100);
    EXPECT_DOUBLE_EQ(cli.Number("dt", 0), 0.02);
    EXPECT_EQ(cli.Value("samples"), "8");
    // A name that was not given yields the fallback passed in.
    EXPECT_EQ(cli.Integer("missing", 7), 7);
}

TEST(CommandLine, RefusesWhatItDoesNotUnderstandWhileParsing) {
    // One fault each, in order: unknown option, stray word, unknown alias, missing value, value on
    // a flag, then values that are not numbers, out of range or not among the choices.
    const std::vector<std::vector<const char*>> bad = {
        {"--bogus"}, {"stray"}, {"-x"}, {"--frames"}, {"--headless=1"}, {"--frames", "ten"}, {"--frames", "-1"},
        {"--frames", "12x"}, {"--dt", "nan"}, {"--dt", "2"}, {"--samples", "3"},
    };
    for (const auto& args : bad) {
        CommandLine cli = Declared();
        EXPECT_THROW(Parse(cli, args), CommandLineError) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    }
}

}  // namespace
