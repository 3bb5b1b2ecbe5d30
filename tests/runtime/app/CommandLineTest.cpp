#include "runtime/app/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

using runtime::CommandLine;
using runtime::CommandLineError;

namespace {

CommandLine Declared() {
    CommandLine cli;
    cli.Flag("headless", "no window").Option("frames", "N", "frame count").Option("dt", "S", "frame time");
    return cli;
}

void Parse(CommandLine& cli, std::vector<const char*> args) {
    args.insert(args.begin(), "ringside");
    cli.Parse(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, ReadsFlagsAndValuesInBothForms) {
    CommandLine cli = Declared();
    Parse(cli, {"--headless", "--frames", "100", "--dt=0.02"});
    EXPECT_TRUE(cli.Has("headless"));
    EXPECT_EQ(cli.Integer("frames", 0, 0, 1000), 100);
    EXPECT_DOUBLE_EQ(cli.Number("dt", 0, 0, 1), 0.02);
    EXPECT_EQ(cli.Integer("missing", 7, 0, 10), 7);
}

TEST(CommandLine, RefusesWhatItDoesNotUnderstand) {
    const std::vector<std::vector<const char*>> bad = {
        {"--bogus"}, {"stray"}, {"--frames"}, {"--headless=1"},
    };
    for (const auto& args : bad) {
        CommandLine cli = Declared();
        EXPECT_THROW(Parse(cli, args), CommandLineError) << args[0];
    }
    const std::vector<const char*> badValues[] = {{"--frames", "ten"}, {"--frames", "-1"}, {"--frames", "12x"}};
    for (const auto& args : badValues) {
        CommandLine cli = Declared();
        Parse(cli, args);
        EXPECT_THROW(cli.Integer("frames", 0, 0, 1000), CommandLineError) << args[1];
    }
}

}  // namespace
