// The headless joiner's HOST:PORT option.
#include "runtime/app/CommandLine.h"
#include "launch/HeadlessNetMatch.h"

#include <gtest/gtest.h>

namespace {

// Checks that a join address splits into a host, numeric or named, and a port up to 65535, and
// that other text raises a CommandLineError.
TEST(ParseJoinAddress, AcceptsHostAndPort) {
    const Scenes::JoinAddress address = Scenes::ParseJoinAddress("192.168.1.20:7777");
    EXPECT_EQ(address.Host, "192.168.1.20");
    EXPECT_EQ(address.Port, 7777);
    EXPECT_EQ(Scenes::ParseJoinAddress("game-box.local:65535").Port, 65535);
}

TEST(ParseJoinAddress, RefusesAnythingElseWithTheExpectedForm) {
    // 65536 is one past the largest 16-bit port, and 77x begins with digits that a lenient number
    // parser would take as 77.
    for (const char* text : {"", "7777", "host", "host:", ":7777", "host:0", "host:65536", "host:77x", "host:-1",
                             "ho st:7777", "host:7777:1"}) {
        try {
            Scenes::ParseJoinAddress(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const runtime::CommandLineError& e) {
            EXPECT_NE(std::string(e.what()).find("HOST:PORT"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
