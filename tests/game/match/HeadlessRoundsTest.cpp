// The headless round runner: every round is a reload through the controller, each reported on
// its own line with the win table, a round nobody ends is reported undecided, and the last
// round's replay can be kept in a file.
#include "fixtures/HeadlessApp.h"
#include "game/match/GameUI.h"
#include "game/replay/ReplayFile.h"
#include "runtime/storage/Json.h"
#include "launch/HeadlessMatch.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(HeadlessRounds, ReportsEachRoundAndASummary) {
    fixtures::HeadlessApp app;
    Scenes::RegisterAll({.Seed = 3});
    Assets::Scripts::GameUI::Wins = {{"Stale", 4}};  // a run starts from an empty table
    std::vector<runtime::Json> lines;
    Scenes::RunHeadlessRounds({.Seed = 3, .Seconds = 0.5}, 2,
                              [&](const std::string& line) { lines.push_back(runtime::Json::parse(line)); });
    ASSERT_EQ(lines.size(), 3u);
    for (int round = 1; round <= 2; ++round) {
        const runtime::Json& line = lines[round - 1];
        EXPECT_EQ(line["round"], round);
        EXPECT_EQ(line["seed"], 3 + round - 1) << "each round starts from its own nudge";
        EXPECT_TRUE(line["winner"].is_null());
        EXPECT_EQ(line["draw"], false);
        EXPECT_EQ(line["decided"], false);
        EXPECT_EQ(line["wins"], runtime::Json::object());
        EXPECT_EQ(line["fighters"].size(), 2u);
    }
    EXPECT_EQ(lines[2]["rounds"], 2);
    EXPECT_EQ(lines[2]["undecided"], 2);
    Assets::Scripts::GameUI::Wins.clear();
}

TEST(HeadlessRounds, KeepTheLastRoundsReplayWhenAsked) {
    const auto folder = fixtures::MakeTempFolder();
    const auto file = folder / "last.rsreplay";
    {
        fixtures::HeadlessApp app;
        Scenes::RegisterAll({.Seed = 3});
        Scenes::RunHeadlessRounds({.Seed = 3, .Seconds = 0.5, .SaveReplay = file.string()}, 1, [](const std::string&) {});
        Assets::Scripts::GameUI::Wins.clear();
    }
    EXPECT_GT(Assets::Scripts::ReplayFile::Load(file).FrameCount(), 10u);
    std::filesystem::remove_all(folder);
}

}  // namespace
