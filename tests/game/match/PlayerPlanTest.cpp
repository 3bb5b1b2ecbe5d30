// The scripted player's plan in its text form (the --player option).
#include "scenes/PlayerPlan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Scenes::PlayerPlan;
using Walk = PlayerPlan::Walk;

// Runs the plan parser over two tables: texts it must accept, with each field of the plan
// compared, and texts it must refuse with an exception that quotes the offending step. Steps are
// separated by commas and each sets its own field, so a step left out shows up as that field's
// default.
TEST(PlayerPlan, ReadsEachStep) {
    const struct {
        const char* text;
        Walk walking;
        float stopAt;
        bool holdAttack;
        // The unset value of tapAt is -1 and not 0, because 0 is a time that can be asked for, as
        // in "once=0".
        float tapEvery, tapAt, runFor;
    } cases[] = {
        {"idle", Walk::None, 0, false, 0, -1, 0},
        {"", Walk::None, 0, false, 0, -1, 0},
        {"forward,tap=0.5", Walk::Forward, 0, false, 0.5f, -1, 0},
        {"forward,attack", Walk::Forward, 0, true, 0, -1, 0},
        {"forward,stop=1.6,tap=0.5", Walk::Forward, 1.6f, false, 0.5f, -1, 0},
        {"forward,stop=1.6,run=0.8", Walk::Forward, 1.6f, false, 0, -1, 0.8f},
        {"back,once=1", Walk::Back, 0, false, 0, 1, 0},
        {"once=0", Walk::None, 0, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const PlayerPlan plan = PlayerPlan::Parse(c.text);
        EXPECT_EQ(plan.Walking, c.walking);
        EXPECT_FLOAT_EQ(plan.StopAt, c.stopAt);
        EXPECT_EQ(plan.HoldAttack, c.holdAttack);
        EXPECT_FLOAT_EQ(plan.TapEvery, c.tapEvery);
        EXPECT_FLOAT_EQ(plan.TapAt, c.tapAt);
        EXPECT_FLOAT_EQ(plan.RunFor, c.runFor);
    }
}

TEST(PlayerPlan, RefusesWhatItCannotReadNamingTheStep) {
    // A zero is judged per step: "tap=0" is refused as an unknown step, although "once=0" is
    // accepted above.
    const struct {
        const char *text, *message;
    } cases[] = {
        {"jump", "unknown step 'jump'"},
        {"forward,tap=0", "unknown step 'tap=0'"},
        {"stop=", "'stop=' needs a number"},
        {"stop=far", "'stop=far' needs a number"},
        {"tap=0.5s", "'tap=0.5s' needs a number"},
        {"once=-1", "'once=-1' needs a number"},
        {"run=inf", "'run=inf' needs a number"},
        {"forward=1", "unknown step 'forward=1'"},
    };
    for (const auto& c : cases) {
        try {
            PlayerPlan::Parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::invalid_argument& e) {
            // Only a part of the message is compared, so the exception may add text around it.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
