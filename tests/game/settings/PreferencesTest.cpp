// The settings beyond the Settings record: each under its own stored key, read back as saved,
// defaults from a store that predates them, and range-checked on every read.
#include "fixtures/HeadlessApp.h"
#include "game/settings/Preferences.h"
#include "game/settings/SettingsManager.h"
#include "runtime/app/Application.h"
#include "runtime/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace Assets::Scripts;
using runtime::KeyValueStore;
using runtime::input::KeyCode;

namespace {

// One run of the game on a data folder, for as long as it lives.
struct GameRun {
    // A test ends one run before it builds the next on the same folder, so stored values have to
    // come back through the files there.
    explicit GameRun(const std::filesystem::path& folder) : app({.Headless = true, .DataDirectory = folder}) {}
    runtime::Application app;
};

TEST(Preferences, AStoreFromBeforeTheNewKeysKeepsItsSettingsAndReadsTheDefaults) {
    const auto folder = fixtures::MakeTempFolder();
    {
        GameRun older(folder);  // what an earlier version left: the record and its format number only
        KeyValueStore::Instance().SetString("Settings", R"({"BloodAmount":150.0,"MusicVolume":0.6})");
        // The format number has to be 9, the one ReadStored accepts; with another number the
        // record would be passed over and the blood amount would read as its default, 100.
        KeyValueStore::Instance().SetInt("Build", 9);
    }
    GameRun now(folder);
    SettingsManager::ReadStored();
    EXPECT_EQ(SettingsManager::Current.BloodAmount, 150);
    EXPECT_FLOAT_EQ(SettingsManager::Current.MusicVolume, 0.6f);
    EXPECT_EQ(SoundPreferences::EffectsVolume(), 1);
    EXPECT_EQ(DisplayPreferences::Read(), DisplayPreferences{});
    EXPECT_EQ(KeyBindings::Read(), KeyBindings{});
    // Current is static and outlives the run, so it is put back for whichever test comes next.
    SettingsManager::Current = {};
    std::filesystem::remove_all(folder);
}

TEST(Preferences, SavedValuesComeBackInTheNextRunBesideTheRecord) {
    const auto folder = fixtures::MakeTempFolder();
    DisplayPreferences display;
    display.Fullscreen = true;
    display.Window = {1600, 900};
    display.VSync = false;
    KeyBindings keys;
    // The new keys must not clash with each other or with the defaults left in place: a key with
    // two jobs makes Read give the default bindings, and the comparison below would fail.
    keys.Keys[KeyBindings::Red] = {KeyCode::W, KeyCode::Q, KeyCode::E};
    keys.Keys[KeyBindings::Blue][KeyBindings::Attack] = KeyCode::KeypadEnter;
    {
        GameRun first(folder);
        SettingsManager::Current.GameSpeed = 0.9f;
        SettingsManager::Save();
        SoundPreferences::SetEffectsVolume(0.35f);
        display.Save();
        keys.Save();
    }
    // Current still holds 0.9 from the first run. Clearing it makes sure the value checked below
    // was read from the store.
    SettingsManager::Current = {};
    GameRun second(folder);
    SettingsManager::ReadStored();
    EXPECT_FLOAT_EQ(SettingsManager::Current.GameSpeed, 0.9f);
    EXPECT_FLOAT_EQ(SoundPreferences::EffectsVolume(), 0.35f);
    EXPECT_EQ(DisplayPreferences::Read(), display);
    EXPECT_EQ(KeyBindings::Read(), keys);
    std::string error;
    EXPECT_TRUE(SettingsManager::FromJson(KeyValueStore::Instance().GetString("Settings"), {}, error))
        << "the record keeps its six members: " << error;
    SettingsManager::Current = {};
    std::filesystem::remove_all(folder);
}

// One row of the table: store writes a raw value past the setters, and check reads it back through
// the preferences. The name becomes part of the test's name, so it must be unique and made of
// letters, digits and underscores.
struct BadValue {
    const char* name;
    std::function<void(KeyValueStore&)> store;
    std::function<void()> check;
};

// Numbers on a scale are held to its nearest end, so a volume of 7 reads as 1 and -2 as 0. Values
// with no nearest neighbour, such as an unknown mode or key, fall back to the default. The
// window's two sides stand or fall together: a width of 10 also discards the usable height of 900.
const BadValue BadValues[] = {
    {"volume_above_one", [](KeyValueStore& s) { s.SetFloat("EffectsVolume", 7); },
     [] { EXPECT_EQ(SoundPreferences::EffectsVolume(), 1); }},
    {"volume_below_zero", [](KeyValueStore& s) { s.SetFloat("EffectsVolume", -2); },
     [] { EXPECT_EQ(SoundPreferences::EffectsVolume(), 0); }},
    {"unknown_display_mode", [](KeyValueStore& s) { s.SetInt("DisplayMode", 5); },
     [] { EXPECT_FALSE(DisplayPreferences::Read().Fullscreen); }},
    {"window_too_small", [](KeyValueStore& s) { s.SetInt("WindowWidth", 10); s.SetInt("WindowHeight", 900); },
     [] { EXPECT_EQ(DisplayPreferences::Read().Window, DisplayPreferences{}.Window) << "half a size is no size"; }},
    {"vsync_not_a_switch", [](KeyValueStore& s) { s.SetInt("VSync", 3); }, [] { EXPECT_TRUE(DisplayPreferences::Read().VSync); }},
    {"key_that_is_not_one", [](KeyValueStore& s) { s.SetString("KeyRedForward", "Banana"); },
     [] { EXPECT_EQ(KeyBindings::Read(), KeyBindings{}); }},
    {"reserved_key", [](KeyValueStore& s) { s.SetString("KeyBlueBack", "Escape"); },
     [] { EXPECT_EQ(KeyBindings::Read(), KeyBindings{}); }},
    {"one_key_two_jobs", [](KeyValueStore& s) { s.SetString("KeyRedAttack", "DownArrow"); },
     [] { EXPECT_EQ(KeyBindings::Read(), KeyBindings{}) << "Blue attacks with it already"; }},
};

class StoredValue : public ::testing::TestWithParam<BadValue> {};

// The app is built before the store is touched, and anew for each row, so that a bad value from
// one row does not mix with the next.
TEST_P(StoredValue, OutOfRangeReadsAsTheNearestSafeValue) {
    fixtures::HeadlessApp app;
    GetParam().store(KeyValueStore::Instance());
    GetParam().check();
}

INSTANTIATE_TEST_SUITE_P(Table, StoredValue, ::testing::ValuesIn(BadValues), [](const auto& info) { return std::string(info.param.name); });

// These are plain lookups, so no app or store is needed. NearestOffered returns an index into
// OfferedSizes, not a size: 1910 x 1075 is 10 and 5 pixels off 1920 x 1080 and picks that entry.
TEST(Preferences, KeysReadTheWayThePlayerSeesThem) {
    EXPECT_EQ(KeyBindings::DisplayName(KeyCode::LeftArrow), "Left arrow");
    EXPECT_EQ(KeyBindings::DisplayName(KeyCode::Keypad4), "Keypad 4");
    EXPECT_EQ(KeyBindings::DisplayName(KeyCode::Alpha7), "7");
    EXPECT_EQ(KeyBindings::DisplayName(KeyCode::F10), "F10");
    EXPECT_EQ(KeyBindings::Describe(KeyBindings::Blue, KeyBindings::Attack), "Blue's attack");
    EXPECT_EQ(DisplayPreferences::OfferedSizes()[std::size_t(DisplayPreferences::NearestOffered({1910, 1075}))],
              (DisplayPreferences::Size{1920, 1080}));
}

}  // namespace
