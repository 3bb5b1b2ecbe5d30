/*
 * Pins down how the settings record travels between the static SettingsManager::Current and the
 * key-value store. Tests of stored text put JSON under "Settings" and a format number under
 * "Build", call ReadStored and compare Current with the record they expect. Three outcomes are
 * kept apart: values out of range are clamped and saved again, unreadable text gives the defaults,
 * and members absent from a valid record keep what Current held. As Current outlives a test, the
 * fixture resets it before and after. A test that uses the store builds its app first.
 */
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
    // The fixture has just set the defaults, so one member is changed first; otherwise the check
    // would pass even if ReadStored did nothing.
    SettingsManager::Current.BloodAmount = 1;
    SettingsManager::ReadStored();
    const Settings& s = SettingsManager::Current;
    EXPECT_EQ(s, (Settings{100, 2500, 0.2f, 0.5f, 3, false}));
}

// The fixed seed makes a failure repeatable. Values are drawn from the allowed ranges, so clamping
// on read cannot alter them.
TEST_F(SettingsStore, SavedRecordReadsBackBitForBit) {
    std::mt19937 rng(7);
    const auto any = [&rng](SettingsManager::Range range) {
        return std::uniform_real_distribution<float>(range.Min, range.Max)(rng);
    };
    fixtures::HeadlessApp app;
    for (int i = 0; i < 200; ++i) {
        // The volume is scaled down to at most 1e-7 so that the text must keep very small numbers
        // exactly; printing a fixed number of decimals would lose them.
        const Settings written{any(SettingsManager::BloodRange), any(SettingsManager::DismemberRange),
                               any(SettingsManager::VolumeRange) * 1e-7f, any(SettingsManager::SpeedRange),
                               any(SettingsManager::MassRange), i % 2 == 0};
        SettingsManager::Current = written;
        SettingsManager::Save();
        SettingsManager::Current = Settings{};
        SettingsManager::ReadStored();
        const Settings& read = SettingsManager::Current;
        // Comparing bits is stricter than comparing floats, for which 0 and -0 are equal.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read.MusicVolume), std::bit_cast<std::uint32_t>(written.MusicVolume));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read.CharactersMass), std::bit_cast<std::uint32_t>(written.CharactersMass));
        ASSERT_EQ(read, written);
    }
}

// The text is compared as a whole, which fixes the order and the number format: whole values keep
// a ".0", and 0.2 is written in its short form rather than with the digits of the nearest float.
TEST_F(SettingsStore, JsonHasTheSixMembersInOrder) {
    EXPECT_EQ(SettingsManager::ToJson(Settings{}),
              R"({"BloodAmount":100.0,"DismemberThreshold":2500.0,"MusicVolume":0.2,"GameSpeed":0.5,)"
              R"("CharactersMass":3.0,"SelfCollision":false})");
}

// The stored text is valid JSON, so it is the number 8 alone that makes ReadStored pass it over.
// Reading leaves the store as it was; Save is what writes the current number, 9.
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
    store.SetString("Settings", R"({"GameSpeed":1.15,"Extra":7,"SelfCollision":true})");
    store.SetInt("Build", 9);
    SettingsManager::Current.BloodAmount = 42;
    SettingsManager::ReadStored();
    EXPECT_EQ(SettingsManager::Current.GameSpeed, 1.15f);
    EXPECT_TRUE(SettingsManager::Current.SelfCollision);
    // The member is absent from the text, so it stays at 42 and does not go back to the default of
    // 100.
    EXPECT_EQ(SettingsManager::Current.BloodAmount, 42);
}

// A value outside its range moves to the nearer end, such as a speed of -5 to 0.1 or a threshold
// of 20000 to 10000. The largest inputs, 3e38 in size, still fit a float, so they are clamped and
// not refused as unreadable.
TEST_F(SettingsStore, StoredValuesOutsideTheSlidersAreHeldToThemAndSavedAgain) {
    struct Case {
        const char* stored;
        Settings read;
    };
    const Settings d;
    const Case cases[] = {
        {R"({"GameSpeed":-5})", {d.BloodAmount, d.DismemberThreshold, d.MusicVolume, 0.1f, d.CharactersMass, false}},
        {R"({"GameSpeed":0})", {d.BloodAmount, d.DismemberThreshold, d.MusicVolume, 0.1f, d.CharactersMass, false}},
        {R"({"CharactersMass":0,"DismemberThreshold":20000})", {d.BloodAmount, 10000, d.MusicVolume, d.GameSpeed, 1, false}},
        {R"({"BloodAmount":-20,"MusicVolume":-0.5})", {0, d.DismemberThreshold, 0, d.GameSpeed, d.CharactersMass, false}},
        {R"({"BloodAmount":3e38,"MusicVolume":7})", {300, d.DismemberThreshold, 1, d.GameSpeed, d.CharactersMass, false}},
        {R"({"CharactersMass":-3e38,"GameSpeed":1e-45})", {d.BloodAmount, d.DismemberThreshold, d.MusicVolume, 0.1f, 1, false}},
    };
    for (const Case& c : cases) {
        // A new app and log for each case keep the count to that case: one message, even where two
        // members are out of range.
        fixtures::HeadlessApp app;
        fixtures::LogCapture log;
        auto& store = KeyValueStore::Instance();
        store.SetString("Settings", c.stored);
        store.SetInt("Build", 9);
        SettingsManager::Current = Settings{};
        SettingsManager::ReadStored();
        EXPECT_EQ(SettingsManager::Current, c.read) << c.stored;
        EXPECT_EQ(store.GetString("Settings"), SettingsManager::ToJson(c.read)) << c.stored << ": saved again, in range";
        EXPECT_EQ(log.Count("brought into range"), 1) << c.stored;
    }
    fixtures::HeadlessApp app;
    KeyValueStore::Instance().SetString("Settings", R"({"GameSpeed":0.6})");
    KeyValueStore::Instance().SetInt("Build", 9);
    SettingsManager::ReadStored();
    // The text holds a single member. Saving would have written all six, so an unchanged text
    // shows that no save took place.
    EXPECT_EQ(KeyValueStore::Instance().GetString("Settings"), R"({"GameSpeed":0.6})") << "a record in range is not rewritten";
}

// One bad member spoils the whole record: wrong types, a missing value and a number too large for
// a float all end in the defaults.
TEST_F(SettingsStore, UnreadableTextIsLoggedOnceAndGivesDefaultsWithTheRestOfTheStoreKept) {
    // 1e39 is beyond every float: not a finite number.
    const char* broken[] = {R"({"BloodAmount":)", "not json", "[1,2]", R"({"BloodAmount":"lots"})",
                            R"({"SelfCollision":1})", R"({"GameSpeed":1e39})"};
    for (const char* text : broken) {
        fixtures::HeadlessApp app;
        fixtures::LogCapture log;
        auto& store = KeyValueStore::Instance();
        store.SetString("Settings", text);
        store.SetInt("Build", 9);
        store.SetInt("privacyAccepted", 1);
        // The changed member shows that unreadable text resets Current, unlike a member that is
        // merely absent, which keeps its value.
        SettingsManager::Current.BloodAmount = 1;
        SettingsManager::ReadStored();
        EXPECT_EQ(SettingsManager::Current, Settings{}) << text;
        EXPECT_EQ(log.Errors().size(), 1u) << text;
        EXPECT_EQ(store.GetInt("privacyAccepted"), 1) << text;
    }
}

}  // namespace
