// The scripted player of the tuning runs plays the red fighter through its own keys, as its plan
// says: what the fighter is told to do, in order.
#include "MatchKit.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/core/Object.h"
#include "runtime/core/Time.h"
#include "launch/ScriptedPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Assets::Scripts::Wrestler;

struct PlanCase {
    const char* Name;
    const char* Plan;
    float Seconds;  ///< of play in game time, from when the fighter's controls first run
    std::vector<std::string> Commands;  ///< "walk N" and "attack"/"release", in the order given
};

class ScriptedPlayerPlays : public ::testing::TestWithParam<PlanCase> {};

TEST_P(ScriptedPlayerPlays, TheFighterTheCommandsOfItsPlan) {
    const PlanCase& c = GetParam();
    match_tests::LiveMatch match;
    ASSERT_TRUE(match.WaitForRound());
    Wrestler* red = match.Fighter("Red");
    ASSERT_TRUE(red);
    std::vector<std::string> commands;
    red->Locomotion->OnWalkDirectionChanged.Add([&](int v) { commands.push_back("walk " + std::to_string(v)); });
    red->Locomotion->OnAttackingChanged.Add([&](bool v) { commands.push_back(v ? "attack" : "release"); });
    auto& player = runtime::Object::Create("Player").AddComponent<Scenes::ScriptedPlayer>();
    player.Fighter = red;
    player.Plan = Scenes::PlayerPlan::Parse(c.Plan);
    while (glm::length(red->BodyParts->CenterOfMass) < 1e-5f) match.App.Frames(1, 1.0f / 60);
    const double start = runtime::Time::GameTime();
    while (runtime::Time::GameTime() - start < c.Seconds) match.App.Frames(1, 1.0f / 60);
    EXPECT_EQ(commands, c.Commands);
}

INSTANTIATE_TEST_SUITE_P(
    Plans, ScriptedPlayerPlays,
    ::testing::Values(PlanCase{"Idle", "idle", 2, {}},
                      PlanCase{"OneTap", "once=0.5", 2, {"attack", "release"}},
                      PlanCase{"TapsOnATimer", "tap=0.5", 1.9f, {"attack", "release", "attack", "release", "attack", "release"}},
                      PlanCase{"HoldsBoth", "forward,attack", 1, {"walk -1", "attack"}},
                      PlanCase{"Back", "back", 1, {"walk 1"}},
                      // The fighters start 3.4 m apart: a walk in lets go once the chests are close.
                      PlanCase{"StopsClose", "forward,stop=2.5", 4, {"walk -1", "walk 0"}},
                      // Close enough from the start: tap, back off for 0.5 s after it, come again.
                      PlanCase{"HitsAndRuns", "forward,stop=10,run=0.5", 1,
                               {"walk -1", "attack", "walk 0", "walk 1", "release", "walk 0", "walk -1", "attack",
                                "walk 0", "walk 1", "release"}}),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.Name); });

}  // namespace
