// The arena file: what it sets, what it leaves at the defaults, and what it refuses.
#include "scenes/ArenaDefinition.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Scenes::ArenaDefinition;

// Left without its closing brace, so that a test can append more fields and then close the object.
const std::string Head = R"({"format": "ringside-arena", "version": 1)";

TEST(ArenaDefinition, TheBundledRingLoads) {
    const ArenaDefinition ring = ArenaDefinition::Load(ArenaDefinition::Bundled());
    EXPECT_LT(ring.Gravity.y, 0);
    // The fighters' start distance has to fit inside half the ring.
    EXPECT_GT(ring.RingHalfSize, ring.StartDistance);
}

TEST(ArenaDefinition, ReadsWhatItGivesAndKeepsTheDefaultsForTheRest) {
    // Parse works on the text itself; the name serves to label errors, as the malformed cases
    // show.
    const ArenaDefinition arena = ArenaDefinition::Parse(Head + R"(, "gravity": [0, -20, 0], "matFriction": 1.2})", "a.json");
    EXPECT_EQ(arena.Gravity, runtime::Vector3(0, -20, 0));
    EXPECT_FLOAT_EQ(arena.MatFriction, 1.2f);
    // Compared with a default-constructed arena instead of a number, so the test holds if the
    // default is changed.
    EXPECT_FLOAT_EQ(arena.RingHalfSize, ArenaDefinition{}.RingHalfSize);
    EXPECT_FLOAT_EQ(arena.StartDistance, ArenaDefinition{}.StartDistance);
}

TEST(ArenaDefinition, MalformedFilesSayWhereAndWhat) {
    // The last case shows that the start distance needs some room to the edge: 1.8 is less than
    // the half size of 2 and is still refused. Zero is refused for the ring size, while friction
    // has to be at least 0.
    const struct {
        std::string text, message;
    } cases[] = {
        {"[1, 2", "a.json: not JSON"},
        {R"({"format": "ringside-character", "version": 1})", "a.json: format: not an arena file"},
        {R"({"format": "ringside-arena", "version": 3})", "a.json: version: unsupported version"},
        {Head + R"(, "gravity": [0, -10]})", "a.json: file.gravity: expected 3 numbers"},
        {Head + R"(, "ringHalfSize": 0})", "a.json: file.ringHalfSize: expected a positive number"},
        {Head + R"(, "matFriction": -1})", "a.json: file.matFriction: expected a number of at least 0"},
        {Head + R"(, "ringHalfSize": 2, "startDistance": 1.8})", "a.json: startDistance: expected the fighters to start on the mat"},
    };
    for (const auto& c : cases) {
        try {
            ArenaDefinition::Parse(c.text, "a.json");
            // Doesn't end the test, so the remaining cases are still tried.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(ArenaDefinition, MissingFileIsNamed) {
    EXPECT_THROW(
        {
            try {
                ArenaDefinition::Load("/nonexistent/ring.json");
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "/nonexistent/ring.json: cannot open the arena file");
                // Passed on after its text is checked, because EXPECT_THROW has to see the
                // exception too. If Load didn't throw, the outer check would fail.
                throw;
            }
        },
        std::runtime_error);
}

}  // namespace
