#include "fixtures/HeadlessApp.h"
#include "fixtures/LogCapture.h"
#include "game/settings/SettingsManager.h"
#include "runtime/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>

using Assets::Scripts::SettingsManager;
using Settings = SettingsManager::Settings;
using runtime::KeyValueStore;

namespace {

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override { SettingsManager::Current = Settings{}; }
    void TearDown() override { SettingsManager::Current = Settings{}; }
};

TEST_F(SettingsStore, FirstRunGivesTheDefaults) {
    fixtures::HeadlessApp app;
    SettingsManager::Current.BloodAmount = 1;
    SettingsManager::ReadStored();
    const Settings& s = SettingsManager::Current;
    EXPECT_EQ(s, (Settings{100, 2500, 0.2f, 0.5f, 3, false}));
}

TEST_F(SettingsStore, SavedRecordReadsBackBitForBit) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> any(-1e6f, 1e6f);
    fixtures::HeadlessApp app;
    for (int i = 0; i < 200; ++i) {
        const Settings written{any(rng), any(rng), any(rng) * 1e-7f, any(rng), any(rng) * 1e-30f, i % 2 == 0};
        SettingsManager::Current = written;
        SettingsManager::Save();
        SettingsManager::Current = Settings{};
        SettingsManager::ReadStored();
        const Settings& read = SettingsManager::Current;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read.MusicVolume), std::bit_cast<std::uint32_t>(written.MusicVolume));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read.CharactersMass), std::bit_cast<std::uint32_t>(written.CharactersMass));
        ASSERT_EQ(read, written);
    }
}

TEST_F(SettingsStore, JsonHasTheSixMembersInOrder) {
    EXPECT_EQ(SettingsManager::ToJson(Settings{}),
              R"({"BloodAmount":100.0,"DismemberThreshold":2500.0,"MusicVolume":0.2,"GameSpeed":0.5,)"
              R"("CharactersMass":3.0,"SelfCollision":false})");
}

TEST_F(SettingsStore, OtherBuildNumberGivesDefaultsUntilTheNextSave) {
    fixtures::HeadlessApp app;
    auto& store = KeyValueStore::Instance();
    store.SetString("Settings", R"({"BloodAmount":5})");
    store.SetInt("Build", 8);
    SettingsManager::ReadStored();
    EXPECT_EQ(SettingsManager::Current, Settings{});
    EXPECT_EQ(store.GetString("Settings"), R"({"BloodAmount":5})") << "the stored text stays until a save";
    SettingsManager::Save();
    EXPECT_EQ(store.GetInt("Build"), 9);
}

TEST_F(SettingsStore, MissingMembersKeepTheirValueAndUnknownOnesAreIgnored) {
    fixtures::HeadlessApp app;
    auto& store = KeyValueStore::Instance();
    store.SetString("Settings", R"({"GameSpeed":1.25,"Extra":7,"SelfCollision":true})");
    store.SetInt("Build", 9);
    SettingsManager::Current.BloodAmount = 42;
    SettingsManager::ReadStored();
    EXPECT_EQ(SettingsManager::Current.GameSpeed, 1.25f);
    EXPECT_TRUE(SettingsManager::Current.SelfCollision);
    EXPECT_EQ(SettingsManager::Current.BloodAmount, 42);
}

TEST_F(SettingsStore, UnreadableTextIsLoggedOnceAndGivesDefaultsWithTheRestOfTheStoreKept) {
    const char* broken[] = {R"({"BloodAmount":)", "not json", "[1,2]", R"({"BloodAmount":"lots"})",
                            R"({"SelfCollision":1})"};
    for (const char* text : broken) {
        fixtures::HeadlessApp app;
        fixtures::LogCapture log;
        auto& store = KeyValueStore::Instance();
        store.SetString("Settings", text);
        store.SetInt("Build", 9);
        store.SetInt("privacyAccepted", 1);
        SettingsManager::Current.BloodAmount = 1;
        SettingsManager::ReadStored();
        EXPECT_EQ(SettingsManager::Current, Settings{}) << text;
        EXPECT_EQ(log.Errors().size(), 1u) << text;
        EXPECT_EQ(store.GetInt("privacyAccepted"), 1) << text;
    }
}

}  // namespace
